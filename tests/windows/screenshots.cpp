// Saves the README's screenshots, grabbed from the real windows: the main
// window on the sample list, the output window showing a key, and the entry,
// new-list, import and list-settings dialogs over it.
// Usage: keyhoards_screenshots <sample folder> <docs folder>

#include <QApplication>
#include <QDir>
#include <QTest>

#include "windows/output/OutputWindow.h"
#include "windows/imports/ImportDialog.h"
#include "appkit/ProgramFolder.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "windows/lists/NewListDialog.h"
#include "windows/entry/EntryDialog.h"
#include "windows/lists/ListSettingsDialog.h"

namespace {

// Shows `window`, lets it paint and saves what it shows as `name` in `docs`.
bool save(QWidget* window, const QString& docs, const QString& name)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        qWarning("%s was never shown", qPrintable(name));
        return false;
    }
    QTest::qWait(50);
    return window->grab().save(QDir(docs).filePath(name));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QStringLiteral("Serien-Nummern"));
    if (argc < 3) {
        qWarning("usage: keyhoards_screenshots <sample folder> <docs folder>");
        return 2;
    }
    const QString sample = QString::fromLocal8Bit(argv[1]);
    const QString docs = QString::fromLocal8Bit(argv[2]);

    // The suggestion files of the entry dialog are the sample's.
    SetProgramFolder(sample);
    MainWindow window({QDir(sample).filePath(QStringLiteral("keyhoard.ini"))});
    window.show();
    window.view()->selectRow(2);
    bool saved = save(&window, docs, QStringLiteral("main-window.png"));

    window.showOutputWindow();
    if (!TheOutputWindow)
        return 1;
    saved = save(TheOutputWindow.data(), docs, QStringLiteral("output-window.png")) && saved;
    delete TheOutputWindow.data();

    {
        EntryDialog entry(&window, window.list(), sample);
        saved = save(&entry, docs, QStringLiteral("entry-dialog.png")) && saved;
    }
    // Both free themselves when closed; the window's end frees them too.
    auto* newList = new NewListDialog(&window, window.list(), window.view()->columnWidths(), nullptr);
    saved = save(newList, docs, QStringLiteral("new-list-dialog.png")) && saved;
    newList->close();
    auto* import = new ImportDialog(&window, window.list());
    saved = save(import, docs, QStringLiteral("import-dialog.png")) && saved;
    import->close();
    {
        ListSettingsDialog settings(&window, window.list());
        saved = save(&settings, docs, QStringLiteral("list-settings-dialog.png")) && saved;
    }
    return saved ? 0 : 1;
}
