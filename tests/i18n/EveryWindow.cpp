/*
 * Puts a small licence list into a folder and opens one named window of keyhoards over it. The
 * constructor writes the files and points the program at the folder. Build then opens the main
 * window whatever the name, and returns it, the output window or a dialog that buildDialog
 * constructs on the main window's list. The destructor takes all of these down, so a pointer from
 * Build is valid only while the object lives.
 */
#include "EveryWindow.h"

#include <QDir>
#include <QTest>

#include "appkit/ProgramFolder.h"
#include "tests/support/GuiTestSupport.h"
#include "windows/imports/CsvImportDialog.h"
#include "windows/entry/EntryDialog.h"
#include "windows/export/ExportDialog.h"
#include "windows/imports/ImportDialog.h"
#include "windows/lists/ListSettingsDialog.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "windows/sync/MergeDialog.h"
#include "windows/lists/NewListDialog.h"
#include "windows/output/OutputWindow.h"
#include "windows/entry/StartDialog.h"

namespace {

// The key file's caption line is file format, the same in every language.
const QByteArray kKeys = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n"
                         "1;1;Acme;Writer 7;AAAA-BBBB-CCCC;seat 1;\r\n"
                         "2;2;Initech;Paint 3;DDDD-EEEE-FFFF;;\r\n";
// The [Gruppen] numbers are those in the second column of kKeys, and [Datei] names the key file
// the constructor writes. writeConflictCopies searches for "2=Lab" and "Titel=Licences" literally,
// so rewording either here would silently leave its copy without that change.
const QByteArray kList = "[Gruppen]\r\n1=Office\r\n2=Lab\r\n[Spalten]\r\nKey=4\r\n1=30\r\n2=120\r\n3=120\r\n4=170\r\n"
                         "5=120\r\n[Optionen]\r\nDoppelklick=1\r\nTitel=Licences\r\n[Datei]\r\n1=keylist.txt\r\n";

} // namespace

// Build and buildDialog compare with these exact strings and tell the merge names apart by prefix
// and suffix. A name without a branch there ends in nullptr.
QStringList EveryWindow::Names()
{
    return {QStringLiteral("main window"), QStringLiteral("output window"), QStringLiteral("entry"),
            QStringLiteral("start"), QStringLiteral("new list"), QStringLiteral("import"),
            QStringLiteral("csv import"), QStringLiteral("list settings"), QStringLiteral("export"),
            QStringLiteral("merge of a key file copy"), QStringLiteral("merge of a list file copy")};
}

EveryWindow::EveryWindow(QString folder) : folder_(std::move(folder))
{
    const QDir dir(folder_);
    WriteBytes(dir.filePath(QStringLiteral("keyhoard.ini")), kList);
    WriteBytes(dir.filePath(QStringLiteral("keylist.txt")), kKeys);
    WriteBytes(dir.filePath(QStringLiteral("Hersteller.txt")), "Acme\r\nInitech\r\n");
    WriteBytes(dir.filePath(QStringLiteral("Programm.txt")), "Writer 7\r\nPaint 3\r\n");
    WriteBytes(dir.filePath(QStringLiteral("export.csv")), "Group;Maker;Product;Code\r\nOffice;Acme;Writer;AAAA\r\n");
    SetProgramFolder(folder_);
}

EveryWindow::~EveryWindow()
{
    StopWaitingForModal();
    // The dialog was built on the main window and its list, so it goes before owner_. No member
    // holds the output window; it is deleted through its global pointer if it still exists.
    window_.reset();
    if (TheOutputWindow)
        delete TheOutputWindow.data();
    owner_.reset();
    SetProgramFolder(QString());
}

void EveryWindow::writeConflictCopies()
{
    const QDir dir(folder_);
    WriteBytes(dir.filePath(QStringLiteral("keylist.sync-conflict-20261217-144030-IEEEPWP.txt")),
               kKeys + "3;1;Umbrella;Sheet;GGGG-HHHH;;\r\n");
    QByteArray list = kList;
    // replace edits list in place and returns it, so both changes land in one copy: a third group
    // and a different title.
    list.replace("2=Lab\r\n", "2=Lab\r\n3=Store\r\n").replace("Titel=Licences", "Titel=Old licences");
    WriteBytes(dir.filePath(QStringLiteral("keyhoard.sync-conflict-20261217-144031-IEEEPWP.ini")), list);
}

QWidget* EveryWindow::Build(const QString& name)
{
    // Both copies are written for either merge name, and buildDialog picks the one asked for. They
    // must be in the folder before it calls ConflictCopies.
    if (name.startsWith(QLatin1String("merge")))
        writeConflictCopies();
    owner_ = std::make_unique<MainWindow>(QStringList{QDir(folder_).filePath(QStringLiteral("keyhoard.ini"))});
    main_ = static_cast<MainWindow*>(owner_.get());
    main_->show();
    if (!QTest::qWaitForWindowExposed(main_))
        return nullptr;
    if (name == QLatin1String("main window"))
        return main_;
    if (name == QLatin1String("output window")) {
        main_->view()->selectRow(0);
        main_->showOutputWindow();
        return TheOutputWindow.data();
    }
    QWidget* dialog = buildDialog(name);
    if (!dialog)
        return nullptr;
    // Closing must not free what the test still holds.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->show();
    return dialog;
}

QWidget* EveryWindow::buildDialog(const QString& name)
{
    KeyList& list = main_->list();
    if (name == QLatin1String("entry"))
        window_ = std::make_unique<EntryDialog>(main_, list, folder_);
    else if (name == QLatin1String("start"))
        window_ = std::make_unique<StartDialog>(main_, list, QStringLiteral("AAAA-BBBB-CCCC"), 1);
    else if (name == QLatin1String("new list"))
        window_ = std::make_unique<NewListDialog>(main_, list, main_->view()->columnWidths(), nullptr);
    else if (name == QLatin1String("import"))
        window_ = std::make_unique<ImportDialog>(main_, list);
    else if (name == QLatin1String("list settings"))
        window_ = std::make_unique<ListSettingsDialog>(main_, list);
    else if (name == QLatin1String("export"))
        window_ = std::make_unique<ExportDialog>(main_, list, main_->view()->shownIds(), main_->view()->selectedIds());
    else if (name == QLatin1String("csv import")) {
        // openFile is called on the dialog's own type, before window_ takes it over as a plain
        // QWidget.
        auto csv = std::make_unique<CsvImportDialog>(main_, list);
        csv->openFile(QDir(folder_).filePath(QStringLiteral("export.csv")));
        window_ = std::move(csv);
    } else if (name.startsWith(QLatin1String("merge"))) {
        const bool ofListFile = name.endsWith(QLatin1String("list file copy"));
        // If several copies match, the last one wins; if none does, window_ stays empty and Build
        // returns nullptr.
        for (const ConflictCopy& copy : list.ConflictCopies())
            if (copy.OfListFile == ofListFile)
                window_ = std::make_unique<MergeDialog>(main_, copy, list.PlanMerge(copy));
    }
    return window_.get();
}
