#include "GuiTestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
bool g_modalSeen = false;

void poll(std::shared_ptr<std::function<void(QWidget*)>> handler, std::shared_ptr<QElapsedTimer> clock,
          int timeoutMs)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible()) {
        g_modalSeen = true;
        (*handler)(modal);
        return;
    }
    if (clock->elapsed() > timeoutMs)
        return;
    QTimer::singleShot(10, [=] { poll(handler, clock, timeoutMs); });
}
}

void WhenModal(std::function<void(QWidget*)> handler, int timeoutMs)
{
    g_modalSeen = false;
    auto shared = std::make_shared<std::function<void(QWidget*)>>(std::move(handler));
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QTimer::singleShot(0, [=] { poll(shared, clock, timeoutMs); });
}

void WhenFileDialog(std::function<void(QFileDialog*)> handler, int timeoutMs)
{
    WhenModal(
        [handler = std::move(handler)](QWidget* modal) {
            if (auto* chooser = qobject_cast<QFileDialog*>(modal))
                handler(chooser);
            else
                modal->close();
        },
        timeoutMs);
}

bool ModalSeen()
{
    return g_modalSeen;
}

void PressMessageBoxButton(QWidget* box, const QString& button)
{
    auto* mb = qobject_cast<QMessageBox*>(box);
    if (!mb)
        return;
    for (QAbstractButton* b : mb->buttons()) {
        if (b->text().remove(QLatin1Char('&')) == QString(button).remove(QLatin1Char('&'))) {
            b->click();
            return;
        }
    }
}

QString MessageBoxText(QWidget* box)
{
    auto* mb = qobject_cast<QMessageBox*>(box);
    return mb ? mb->text() : QString();
}

QString MessageBoxCaption(QWidget* box)
{
    return box ? box->windowTitle() : QString();
}

QList<QWidget*> TabThrough(int steps)
{
    QList<QWidget*> visited;
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    return visited;
}

QStringList ShownFileTypes(const QWidget* chooser)
{
    QStringList shown;
    const auto* types = chooser ? chooser->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
    for (int i = 0; types && i < types->count(); ++i)
        shown << types->itemText(i);
    return shown;
}

QString WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
