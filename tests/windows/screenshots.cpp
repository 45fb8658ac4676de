// Saves the README's screenshots, grabbed from the real windows: the main
// window on the sample list, the output window showing a key, and the entry,
// new-list, import and list-settings dialogs over it; and the main window at
// 1280x720 while the rows of a large list are still coming.
// Usage: keyhoards_screenshots <sample folder> <docs folder>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QAction>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#include "appkit/ProgramFolder.h"
#include "windows/entry/EntryDialog.h"
#include "windows/imports/ImportDialog.h"
#include "windows/lists/ListSettingsDialog.h"
#include "windows/lists/NewListDialog.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "windows/main/RowsLoader.h"
#include "windows/output/OutputWindow.h"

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

// Waits until the rows that come behind `window` are shown.
void waitForRows(MainWindow& window)
{
    while (window.view()->loading())
        QTest::qWait(10);
}

// The main window on a large copy of the sample list, its reader held after
// the first piece, once the status line shows how far the read is.
bool saveLoading(const QString& sample, const QString& docs)
{
    QTemporaryDir dir;
    QFile::copy(QDir(sample).filePath(QStringLiteral("keyhoard.ini")), dir.filePath(QStringLiteral("keyhoard.ini")));
    QFile keys(dir.filePath(QStringLiteral("keylist.txt")));
    if (!keys.open(QIODevice::WriteOnly))
        return false;
    keys.write("id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n");
    for (int id = 1; id <= 12000; ++id)
        keys.write(QByteArray::number(id) + ";" + QByteArray::number(id % 3 + 1) + ";Hersteller " +
                   QByteArray::number(id % 97) + ";Programm " + QByteArray::number(id) +
                   ";ABCDE-12345-FGHIJ-67890-KLMNO;Bemerkung;\r\n");
    keys.close();
    RowsLoader::SetPieceHookForTests([](const std::atomic<bool>& ending) {
        while (!ending)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    bool saved = false;
    {
        MainWindow window({dir.filePath(QStringLiteral("keyhoard.ini"))});
        window.resize(1280, 720);
        window.show();
        if (QTest::qWaitForWindowExposed(&window)) {
            QTest::qWait(500);   // past the moment the progress bar shows
            saved = window.grab().save(QDir(docs).filePath(QStringLiteral("main-window-loading.png")));
        }
        window.close();
    }
    RowsLoader::SetPieceHookForTests({});
    return saved;
}

} // namespace

// Asks the delete question for the selected row and saves the box as it
// shows; the box is then answered with its safe default, so nothing is deleted.
bool saveQuestion(MainWindow& window, const QString& docs)
{
    bool saved = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        poll.stop();
        QTest::qWait(100);
        saved = box->grab().save(QDir(docs).filePath(QStringLiteral("question-box.png")));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    poll.start(50);
    auto* remove = window.findChild<QAction*>(QStringLiteral("deleteItem"));
    if (!remove)
        return false;
    remove->trigger();
    return saved;
}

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
    waitForRows(window);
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
    window.view()->selectRow(2);
    saved = saveQuestion(window, docs) && saved;
    saved = saveLoading(sample, docs) && saved;
    return saved ? 0 : 1;
}
