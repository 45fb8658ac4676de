/*
 * Builds rowstamp's single window for the same tests; the folder is kept but nothing is written
 * there, and other names give nullptr.
 */
#include "EveryWindow.h"

#include "ConverterWindow.h"

QStringList EveryWindow::Names()
{
    return {QStringLiteral("rowstamp")};
}

EveryWindow::EveryWindow(QString folder) : folder_(std::move(folder)) {}

EveryWindow::~EveryWindow() = default;

QWidget* EveryWindow::Build(const QString& name)
{
    if (name != QLatin1String("rowstamp"))
        return nullptr;
    window_ = std::make_unique<ConverterWindow>();
    window_->show();
    return window_.get();
}
