/*
 * Sets up a real main window over two files in a temporary folder and takes it down again in
 * order. The constructor writes the list and key files and then opens the window on the list; the
 * destructor deletes the window and flushes pending deletions while the folder still exists. Lists
 * are switched to open in place at program start, so the rows are there once the constructor is
 * done.
 */
#include "ListFixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "windows/lists/NewListDialog.h"
#include "tests/support/GuiTestSupport.h"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    // Nothing reads the variable; it exists so that this call runs during static initialisation.
    MainWindow::OpenListsInPlace(true);
    return true;
}();

const QByteArray kListAB = QByteArrayLiteral(
    "[Gruppen]\r\n1=A\r\n2=B\r\n"
    "[Spalten]\r\nKey=4\r\n1=1\r\n2=100\r\n3=120\r\n4=140\r\n5=90\r\n"
    "[Optionen]\r\nDoppelklick=1\r\nTitel=Alt\r\n"
    "[Datei]\r\n1=\r\n");

const QByteArray kListNoGroups = QByteArrayLiteral(
    "[Spalten]\r\nKey=4\r\n1=1\r\n2=100\r\n3=120\r\n4=140\r\n5=90\r\n"
    "[Optionen]\r\nDoppelklick=1\r\nTitel=Ohne\r\n"
    "[Datei]\r\n1=\r\n");

const QByteArray kKeysTo10 = [] {
    QByteArray bytes("id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n");
    // Odd ids get group 2 and even ids group 1; the first record reads "1;2;Firma;Prog1;KEY-1;;".
    for (int id = 1; id <= 10; ++id)
        bytes += QByteArray::number(id) + ';' + QByteArray::number(id % 2 + 1) + ";Firma;Prog" +
                 QByteArray::number(id) + ";KEY-" + QByteArray::number(id) + ";;\r\n";
    return bytes;
}();

ListFixture::ListFixture(const QByteArray& listBytes, const QByteArray& keyBytes)
{
    // Both files must be on disk before the window is built, since it reads the list while being
    // constructed.
    WriteBytes(listPath(), listBytes);
    WriteBytes(keyPath(), keyBytes);
    main_ = std::make_unique<MainWindow>(QStringList{listPath()});
    main_->show();
}

NewListDialog* ListFixture::newListDialog() const
{
    MainWindow* window = main_.get();
    // The callback keeps a plain pointer to the main window, so the dialog must not be used once
    // the fixture is gone.
    return new NewListDialog(window, window->list(), window->view()->columnWidths(),
                     [window](const std::string& path, const KeyFileChange& replaced) { window->openNewList(path, replaced); });
}

ListFixture::~ListFixture()
{
    main_.reset();
    FlushDeletes();
}

void FlushDeletes()
{
    // Deferred deletions are sent explicitly, because processEvents leaves them alone when no
    // event loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void TypeText(QWidget* widget, const QString& text)
{
    // The loop goes by UTF-16 unit, so a character outside the basic plane arrives as two key
    // events.
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
