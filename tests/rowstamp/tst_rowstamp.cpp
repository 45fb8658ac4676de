// rowstamp driven through its real window: the path is typed into fname and
// "Ändern" is clicked, as a user would do it.

#include "ConverterWindow.h"

#include "Convert.h"

#include "store/files/FileIO.h"
#include "store/files/FileLock.h"

#include "tests/support/GuiTestSupport.h"
#include "tests/support/QtUnprivileged.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <chrono>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <utime.h>
#include <unistd.h>

namespace {

// What an error box showed before the test answered it.
struct BoxSeen {
    // Stays false when no box came up; the checks look at it first, so that case is reported as
    // such and not as a wrong text.
    bool seen = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Captions in the order QMessageBox lists them. ConvertExpectingBox fills this; the report
    // helper leaves it empty.
    QStringList buttons;
};

// Every entry below `root`, with a file's bytes or what a link points to, so a
// test can tell whether anything at all was touched, left over or created.
QMap<QString, QByteArray> Snapshot(const QString& root)
{
    // Keyed by relative path and sorted by the map, so two snapshots compare equal whatever order
    // the folder is walked in.
    QMap<QString, QByteArray> entries;
    // Hidden brings in names starting with a dot, and System brings in broken links, so leftovers
    // of either kind show up in a comparison.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // The link test has to come first, because isDir() and reading the bytes both follow a
        // link and would describe its target instead.
        const QFileInfo info = it.fileInfo();
        const QString rel = QDir(root).relativeFilePath(info.filePath());
        if (info.isSymLink())
            entries[rel] = "link to " + info.symLinkTarget().toUtf8();
        else if (info.isDir())
            entries[rel] = "folder";
        else
            entries[rel] = ReadBytes(info.filePath());
    }
    return entries;
}

// Builds long fields for the conversion rows: ten bytes repeated 20000 times make 200000.
QByteArray Repeat(const QByteArray& line, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += line;
    return out;
}

// What the rewrite hook does to the key file when the rewrite reaches `g_hookPoint`:
// it takes the key file away, or puts an empty folder in its place, to reach
// the failures the file system hardly ever produces on its own.
enum class KeyFileMishap { Removed, FolderInItsPlace, FolderAtBackup };
// Hook point and mishap are globals because the hook is a plain function without captures.
// rewriteStepFails() sets both before it installs the hook.
khio::RewritePoint g_hookPoint = khio::RewritePoint::TempWritten;
KeyFileMishap g_mishap = KeyFileMishap::Removed;

// Acts at the one chosen point and returns at the others, so the steps before it run undisturbed.
void SpoilKeyFile(khio::RewritePoint point, const std::string& target)
{
    if (point != g_hookPoint)
        return;
    if (g_mishap == KeyFileMishap::FolderAtBackup) {
        // Cuts at the last dot: a target ending in "keylist.txt" gives "keylist.old". This relies
        // on the target's file name having a dot, as the one in rewriteStepFails() does.
        const std::string backup = target.substr(0, target.rfind('.')) + ".old";
        ::unlink(backup.c_str());
        ::mkdir(backup.c_str(), 0700);
        // The key file itself must stay in place for this mishap, so the unlink below is not
        // reached.
        return;
    }
    ::unlink(target.c_str());
    // The file had to go first, since mkdir fails while the name is taken. A folder there then
    // keeps a file from being renamed onto that name.
    if (g_mishap == KeyFileMishap::FolderInItsPlace)
        ::mkdir(target.c_str(), 0700);
}

using khtest::WithPermissionsInForce;

} // namespace

// Both enums are columns in rewriteStepFails_data(), and QtTest stores column values as QVariant.
Q_DECLARE_METATYPE(khio::RewritePoint)
Q_DECLARE_METATYPE(KeyFileMishap)

class TestRowstamp final : public QObject {
    Q_OBJECT

private:
    // Window and folder are made anew in init() for each test row, so neither typed text nor files
    // carry over from one row to the next.
    std::unique_ptr<ConverterWindow> form_;
    std::unique_ptr<QTemporaryDir> dir_;

    // Builds the full path without creating anything, so it also serves for files that must be
    // missing.
    QString Path(const QString& name) const { return dir_->filePath(name); }

    // The click returns after the conversion and its boxes are done, so an answer for the expected
    // box must be registered with WhenModal before this is called.
    void TypeAndConvert(const QString& path)
    {
        form_->fileNameEdit->clear();
        // keyClicks knows only Latin-1 key codes; other characters arrive the
        // way an input method delivers them, as key events with text.
        for (const QChar c : path) {
            if (c.unicode() < 0x80)
                QTest::keyClick(form_->fileNameEdit, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, form_->fileNameEdit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        // On a mismatch QCOMPARE fails the test and leaves this helper before the click, so a
        // mistyped path is never converted.
        QCOMPARE(form_->fileNameEdit->text(), path);
        QTest::mouseClick(form_->convertButton, Qt::LeftButton);
    }

    // Clicks "Ändern" with an answer ready for the error box it should raise.
    BoxSeen ConvertExpectingBox(const QString& path)
    {
        // Shared with the handler by value, so the handler still has a valid object should it run
        // after this function has returned.
        auto box = std::make_shared<BoxSeen>();
        WhenModal([box](QWidget* modal) {
            box->seen = true;
            box->caption = MessageBoxCaption(modal);
            box->text = MessageBoxText(modal);
            // Icon and button captions exist on a QMessageBox alone; for another kind of window
            // they keep their defaults and VerifyErrorBox fails on them.
            if (auto* mb = qobject_cast<QMessageBox*>(modal)) {
                box->icon = mb->icon();
                for (QAbstractButton* b : mb->buttons())
                    box->buttons << b->text();
            }
            PressMessageBoxButton(modal, QStringLiteral("OK"));
            // A window that "OK" did not close is closed here, as the click in TypeAndConvert
            // would otherwise stay stuck behind it.
            if (modal->isVisible())
                modal->close();
        });
        TypeAndConvert(path);
        return *box;
    }

    // Clicks "Ändern" and expects the one box that reports a conversion (plain
    // message, caption the application name, "OK"), which it answers; any
    // other modal window fails the test.
    BoxSeen ConvertExpectingReport(const QString& path)
    {
        auto box = std::make_shared<BoxSeen>();
        WhenModal([box](QWidget* modal) {
            box->seen = true;
            box->caption = MessageBoxCaption(modal);
            box->text = MessageBoxText(modal);
            if (auto* mb = qobject_cast<QMessageBox*>(modal))
                box->icon = mb->icon();
            PressMessageBoxButton(modal, QStringLiteral("OK"));
            if (modal->isVisible())
                modal->close();
        });
        TypeAndConvert(path);
        // Ends the watch in case no report came, so the handler cannot answer a window that
        // belongs to a later step.
        StopWaitingForModal();
        // The QtTest macros leave with a plain return, which does not compile in a function that
        // returns BoxSeen. The lambda returns void, so a failed check ends the lambda and the box
        // is still handed back.
        [&] {
            QVERIFY2(box->seen, "no report came up");
            // An error box has a different text, so a conversion that failed is caught here with
            // its message printed.
            QVERIFY2(box->text.startsWith(QStringLiteral("Die Datei wurde umgestellt: ")), qPrintable(box->text));
            QCOMPARE(box->icon, QMessageBox::NoIcon);
            QCOMPARE(box->caption, QCoreApplication::applicationName());
            QVERIFY(!QApplication::activeModalWidget());
        }();
        return *box;
    }

    // The line count includes the header: a header and three records are reported as 4 Zeilen.
    static QString Report(int lines, const QString& backup)
    {
        // The number goes in first; being digits, it cannot bring in a new placeholder for the
        // second arg() to fill.
        return QStringLiteral("Die Datei wurde umgestellt: %1 Zeilen. Die vorige Fassung liegt in %2.").arg(lines).arg(backup);
    }

    // Besides the box itself this checks that the window survived the error and is still open.
    // Since the macros return from this helper alone, a caller goes on after a failure.
    void VerifyErrorBox(const BoxSeen& box, const QString& expectedText)
    {
        QVERIFY2(box.seen, "no error box came up");
        QCOMPARE(box.text, expectedText);
        QCOMPARE(box.caption, QCoreApplication::applicationName());
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(form_->isVisible());
    }

private slots:
    void init()
    {
        // A private folder per test row lets Snapshot() account for each file in it, with nothing
        // from other tests mixed in.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        form_ = std::make_unique<ConverterWindow>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    void cleanup()
    {
        // The window goes before the folder whose files it worked on.
        form_.reset();
        // accessDenied() takes away the folder's write right; should it end early, the right has
        // to come back or the temporary folder could not be deleted.
        if (dir_)
            QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        dir_.reset();
    }

    void windowAsTheUserSeesIt()
    {
        QCOMPARE(form_->windowTitle(), QStringLiteral("Form1"));
        // Polled, because the window system may settle position and frame some time after show().
        QTRY_COMPARE(form_->frameGeometry(), QRect(268, 214, 406, 135));
        QCOMPARE(form_->fileLabel->text(), QStringLiteral("Keylist"));
        QCOMPARE(form_->convertButton->text(), QStringLiteral("Ändern"));
        QCOMPARE(form_->closeButton->text(), QStringLiteral("Schliessen"));
        QVERIFY(form_->fileNameEdit->text().isEmpty());
        QVERIFY(form_->browseButton->autoRaise());
        QVERIFY(!form_->browseButton->icon().isNull());
        // Everything must fit inside the small window, nothing cut off.
        for (QWidget* w : {static_cast<QWidget*>(form_->fileLabel), static_cast<QWidget*>(form_->fileNameEdit),
                           static_cast<QWidget*>(form_->browseButton), static_cast<QWidget*>(form_->convertButton),
                           static_cast<QWidget*>(form_->closeButton)}) {
            // Both checks are needed: a widget can lie inside the window and still be too narrow
            // for its caption, which the width check finds.
            QVERIFY2(form_->rect().contains(w->geometry()), qPrintable(w->objectName()));
            QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(w->objectName()));
        }
        // QRect::right() is the last column inside the rectangle, so this rules out an overlap of
        // more than that one column.
        QVERIFY(form_->browseButton->geometry().left() >= form_->fileNameEdit->geometry().right());
    }

    void closeButtonClosesTheWindow()
    {
        QTest::mouseClick(form_->closeButton, Qt::LeftButton);
        QVERIFY(!form_->isVisible());
    }

    // The rows pin one rule: the first line gets "id;" in front, each later line its number
    // counted from 1, and each line ends in CR LF. LF alone divides the lines; CR bytes are
    // dropped.
    void conversion_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");

        // Fields are carried over as they are, empty ones and the closing semicolon included. The
        // number is the record's position and has nothing to do with the group in the next field.
        QTest::newRow("header and three records, CR LF")
            << QByteArray("Gruppe;Hersteller;Programm;Schl\xFC" "ssel;Bemerkung;\r\n"
                          "1;Acme;Writer;AAAAA-BBBBB;;\r\n"
                          "2;Beta;Calc;CCCCC;Lizenz 2;\r\n"
                          "1;Acme;Draw;DDDDD;;\r\n")
            << QByteArray("id;Gruppe;Hersteller;Programm;Schl\xFC" "ssel;Bemerkung;\r\n"
                          "1;1;Acme;Writer;AAAAA-BBBBB;;\r\n"
                          "2;2;Beta;Calc;CCCCC;Lizenz 2;\r\n"
                          "3;1;Acme;Draw;DDDDD;;\r\n");
        QTest::newRow("LF line ends become CR LF")
            << QByteArray("Gruppe;H;\n1;A;\n2;B;\n") << QByteArray("id;Gruppe;H;\r\n1;1;A;\r\n2;2;B;\r\n");
        QTest::newRow("mixed line ends")
            << QByteArray("Gruppe;H;\n1;A;\r\n2;B;\n") << QByteArray("id;Gruppe;H;\r\n1;1;A;\r\n2;2;B;\r\n");
        // A CR without LF does not start a new line: "1;A\rB;" stays one record and becomes
        // "1;1;AB;".
        QTest::newRow("lone CR dropped from the line")
            << QByteArray("Gru\rppe;\r\n1;A\rB;\r\n") << QByteArray("id;Gruppe;\r\n1;1;AB;\r\n");
        QTest::newRow("lone CR right before CR LF")
            << QByteArray("Gruppe;\r\r\n1;A;\r\r\n") << QByteArray("id;Gruppe;\r\n1;1;A;\r\n");
        // The last line has a CR but no LF; the CR is dropped and a full CR LF is written.
        QTest::newRow("CR as the last byte") << QByteArray("Gruppe;\r\n1;A;\r")
                                             << QByteArray("id;Gruppe;\r\n1;1;A;\r\n");
        QTest::newRow("last line without line end")
            << QByteArray("Gruppe;\r\n1;A;\r\n2;B;") << QByteArray("id;Gruppe;\r\n1;1;A;\r\n2;2;B;\r\n");
        // An empty line is a record of its own and uses up a number: it becomes "2;", and the
        // record after it gets 3.
        QTest::newRow("empty line among records")
            << QByteArray("Gruppe;\r\n1;A;\r\n\r\n2;B;\r\n") << QByteArray("id;Gruppe;\r\n1;1;A;\r\n2;\r\n3;2;B;\r\n");
        // Even without any input a header is written, so the result is one line.
        QTest::newRow("empty file") << QByteArray() << QByteArray("id;\r\n");
        // One empty line gives the same result as no line at all: it counts as the header.
        QTest::newRow("only a line end") << QByteArray("\r\n") << QByteArray("id;\r\n");
        // Two line ends make two lines, header and record 1. The end of the text after the last LF
        // is not counted as a third.
        QTest::newRow("two empty lines") << QByteArray("\n\n") << QByteArray("id;\r\n1;\r\n");
        QTest::newRow("line without any separator") << QByteArray("Kopf\r\nfrei\r\n")
                                                    << QByteArray("id;Kopf\r\n1;frei\r\n");

        // 254 of the 256 byte values, NUL and the semicolon included. CR and LF are left out
        // because the converter handles them as line ends.
        QByteArray everyByte;
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                everyByte += char(b);
        QTest::newRow("Windows-1252 and control bytes unchanged")
            << QByteArray("Gruppe;Schl\xFC" "ssel;\r\n1;" + everyByte + ";\r\n")
            << QByteArray("id;Gruppe;Schl\xFC" "ssel;\r\n1;1;" + everyByte + ";\r\n");

        // Records 10 to 12 show that the number simply grows wider: the tenth line starts
        // "10;1;P10;", with no padding on the first nine.
        QByteArray twelve("Gruppe;\r\n");
        QByteArray twelveAfter("id;Gruppe;\r\n");
        for (int k = 1; k <= 12; ++k) {
            twelve += "1;P" + QByteArray::number(k) + ";\r\n";
            twelveAfter += QByteArray::number(k) + ";1;P" + QByteArray::number(k) + ";\r\n";
        }
        QTest::newRow("numbers past nine without leading zeros") << twelve << twelveAfter;

        // Long enough to show up any fixed line buffer below that size, which would cut the record
        // or split it in two.
        const QByteArray longField = Repeat("0123456789", 20000);
        QTest::newRow("a line of 200000 bytes read whole")
            << QByteArray("Gruppe;\r\n1;" + longField + ";\r\n") << QByteArray("id;Gruppe;\r\n1;1;" + longField + ";\r\n");
    }

    void conversion()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString key = WriteBytes(Path("keylist.txt"), before);

        const BoxSeen report = ConvertExpectingReport(key);

        // Each line of the expected result ends in one LF, so counting them gives the number of
        // lines to be reported; the empty file gives 1.
        QCOMPARE(report.text, Report(int(after.count('\n')), Path("keylist.old")));
        QCOMPARE(ReadBytes(key), after);
        // The whole folder is compared, so besides the right contents this demands that no
        // temporary or lock file is left.
        const QMap<QString, QByteArray> expected{{"keylist.txt", after}, {"keylist.old", before}};
        QCOMPARE(Snapshot(dir_->path()), expected);
        QCOMPARE(form_->fileNameEdit->text(), key);
    }

    void backupName_data()
    {
        QTest::addColumn<QString>("keyName");
        QTest::addColumn<QString>("backupName");

        QTest::newRow("extension replaced") << "keylist.txt" << "keylist.old";
        QTest::newRow("no extension: .old appended") << "keylist" << "keylist.old";
        QTest::newRow("only the last extension replaced") << "keys.v1.txt" << "keys.v1.old";
        // The last dot of the whole path is in the folder's name; cutting there would give
        // "liste.old" outside the folder.
        QTest::newRow("dot in the folder is no extension") << "liste.d/keys" << "liste.d/keys.old";
        QTest::newRow("bare trailing dot") << "keys." << "keys.old";
        QTest::newRow("upper-case extension") << "KEYS.TXT" << "KEYS.old";
        QTest::newRow("umlaut in the name") << "Schlüssel.txt" << "Schlüssel.old";
        // The leading dot counts as the start of the extension, so nothing of the name remains
        // before ".old".
        QTest::newRow("name starting with its only dot") << ".schluessel" << ".old";
    }

    void backupName()
    {
        QFETCH(QString, keyName);
        QFETCH(QString, backupName);
        // Needed for the row "liste.d/keys", whose folder does not exist yet in the new temporary
        // folder.
        if (keyName.contains(QLatin1Char('/')))
            QVERIFY(QDir(dir_->path()).mkpath(QFileInfo(keyName).path()));
        const QByteArray before("Gruppe;\r\n1;A;\r\n");
        const QString key = WriteBytes(Path(keyName), before);

        ConvertExpectingReport(key);

        QCOMPARE(ReadBytes(Path(backupName)), before);
        QCOMPARE(ReadBytes(key), QByteArray("id;Gruppe;\r\n1;1;A;\r\n"));
        // Exactly the key file and its backup. Hidden is needed to count ".schluessel" and ".old",
        // and it would also reveal a leftover with a leading dot.
        QCOMPARE(QDir(QFileInfo(key).path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void olderBackupReplaced()
    {
        // Its text differs from the key file's, so the check below can tell a replaced backup from
        // one left in place.
        WriteBytes(Path("keylist.old"), "stale backup from last year\r\n");
        const QString key = WriteBytes(Path("keylist.txt"), "Gruppe;\r\n1;A;\r\n");

        ConvertExpectingReport(key);

        QCOMPARE(ReadBytes(Path("keylist.old")), QByteArray("Gruppe;\r\n1;A;\r\n"));
        QCOMPARE(ReadBytes(key), QByteArray("id;Gruppe;\r\n1;1;A;\r\n"));
    }

    void convertingTwiceAsksFirst_data()
    {
        // The captions "Enter" and "Escape" stand for key presses in the test; any other answer is
        // taken as the button to press.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("convertedAgain");
        QTest::newRow("Enter takes the default, Nein") << "Enter" << false;
        QTest::newRow("Escape") << "Escape" << false;
        QTest::newRow("Ja") << "&Ja" << true;
    }

    void convertingTwiceAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(bool, convertedAgain);
        const QString key = WriteBytes(Path("keylist.txt"), "Gruppe;Hersteller;\r\n1;Acme;\r\n2;Beta;\r\n");
        ConvertExpectingReport(key);
        // State after the first conversion. A refused second one must leave both files like this,
        // and an accepted one must move the key file's content into the backup.
        const QByteArray once = ReadBytes(key);
        const QByteArray backup = ReadBytes(Path("keylist.old"));

        auto question = std::make_shared<BoxSeen>();
        WhenModal([question, answer](QWidget* modal) {
            question->seen = true;
            question->caption = MessageBoxCaption(modal);
            question->text = MessageBoxText(modal);
            if (auto* mb = qobject_cast<QMessageBox*>(modal))
                question->icon = mb->icon();
            // A second conversion reports itself like the first.
            WhenModal([](QWidget* report) { PressMessageBoxButton(report, QStringLiteral("OK")); });
            // The handler for the report has to be registered before the question is answered,
            // because the answer lets the conversion run on to its report.
            if (answer == QLatin1String("Enter"))
                QTest::keyClick(modal, Qt::Key_Return);
            else if (answer == QLatin1String("Escape"))
                QTest::keyClick(modal, Qt::Key_Escape);
            else
                PressMessageBoxButton(modal, answer);
        });
        // fileNameEdit keeps its text, so a second click names the same file again.
        QTest::mouseClick(form_->convertButton, Qt::LeftButton);
        // After a refusal no report follows, so the handler registered for it is still waiting and
        // has to be withdrawn.
        StopWaitingForModal();

        QVERIFY2(question->seen, "no question before converting a converted file");
        QCOMPARE(question->caption, QStringLiteral("Bestätigung"));
        QCOMPARE(question->icon, QMessageBox::Question);
        QCOMPARE(question->text, AlreadyConvertedQuestion(key));
        if (convertedAgain) {
            // The converted file is treated like any other: the header gets a second "id;", and
            // "1;1;Acme;" becomes "1;1;1;Acme;".
            QCOMPARE(ReadBytes(key), QByteArray("id;id;Gruppe;Hersteller;\r\n1;1;1;Acme;\r\n2;2;2;Beta;\r\n"));
            // The backup now holds the once converted file; the content from before the first
            // conversion is gone from the folder.
            QCOMPARE(ReadBytes(Path("keylist.old")), once);
        } else {
            QCOMPARE(ReadBytes(key), once);
            QCOMPARE(ReadBytes(Path("keylist.old")), backup);
        }
    }

    void pathTakenAsTyped()
    {
        // A trailing blank is part of the name: the file with the blank is
        // converted, its namesake without the blank stays as it is.
        const QString plain = WriteBytes(Path("keys.txt"), "Gruppe;\r\n1;A;\r\n");
        // Both names lead to the backup "keys.old", since the blank belongs to the extension that
        // is replaced. The different records show which file was converted.
        const QString blank = WriteBytes(Path("keys.txt "), "Gruppe;\r\n2;B;\r\n");

        ConvertExpectingReport(blank);

        QCOMPARE(ReadBytes(blank), QByteArray("id;Gruppe;\r\n1;2;B;\r\n"));
        QCOMPARE(ReadBytes(Path("keys.old")), QByteArray("Gruppe;\r\n2;B;\r\n"));
        QCOMPARE(ReadBytes(plain), QByteArray("Gruppe;\r\n1;A;\r\n"));
    }

    void refused_data()
    {
        QTest::addColumn<QString>("setup");

        // Replacing the extension would give the key file's own name, so there would be no
        // separate place for the backup.
        QTest::newRow("extension already .old") << "old";
        QTest::newRow("extension .OLD in other case") << "OLD";
        QTest::newRow("hidden file named .old") << "dotold";
        QTest::newRow("older backup is a folder with content") << "backupFolder";
        QTest::newRow("key file is a link to its own backup") << "linkToBackup";
        QTest::newRow("backup name longer than the file system allows") << "longName";
    }

    void refused()
    {
        QFETCH(QString, setup);
        const QByteArray content("Gruppe;\r\n1;A;\r\n");
        QString key;
        QString expected;
        if (setup == "old" || setup == "OLD") {
            key = WriteBytes(Path("keylist." + setup), content);
            // The two-argument arg() fills both places in one pass, so a percent sign in the path
            // is not taken for a placeholder. The message repeats the extension in the case it
            // has, ".OLD" as well as ".old".
            expected = QStringLiteral("Die Datei %1 hat bereits die Endung .%2 und kann nicht umgestellt werden.")
                           .arg(key, setup);
        } else if (setup == "dotold") {
            key = WriteBytes(Path(".old"), content);
            expected = QStringLiteral("Die Datei %1 hat bereits die Endung .old und kann nicht umgestellt werden.")
                           .arg(key);
        } else if (setup == "backupFolder") {
            key = WriteBytes(Path("keylist.txt"), content);
            QVERIFY(QDir(dir_->path()).mkdir("keylist.old"));
            // The content keeps the folder from being removed by a plain rmdir, and the later
            // snapshot shows whether it was touched.
            WriteBytes(Path("keylist.old/inside.txt"), "keep me");
            expected = QStringLiteral("Die alte Sicherung %1 kann nicht gelöscht werden.").arg(Path("keylist.old"));
        } else if (setup == "linkToBackup") {
            WriteBytes(Path("keylist.old"), content);
            key = Path("keylist.txt");
            // The link's target is relative and is resolved from the link's own folder, so it
            // leads to the backup beside it.
            QVERIFY(QFile::link("keylist.old", key));
            expected = QStringLiteral("Die Datei %1 ist dieselbe Datei wie ihre Sicherung %2 und kann nicht "
                                      "umgestellt werden.")
                           .arg(key, Path("keylist.old"));
        } else if (setup == "longName") {
            // Without an extension the backup's name is the key file's and ".old": 257 bytes.
            key = WriteBytes(Path(QString(253, QLatin1Char('k'))), content);
            // Makes sure the 253-byte name itself was accepted; the refusal then comes from the
            // four bytes of ".old", which pass the usual limit of 255.
            QVERIFY(QFileInfo::exists(key));
            expected = QStringLiteral("Die Sicherung %1 kann nicht angelegt werden.").arg(key + QStringLiteral(".old"));
        }
        // Taken after the setup and before the click, so any difference later comes from the
        // refused conversion.
        const auto before = Snapshot(dir_->path());

        const BoxSeen box = ConvertExpectingBox(key);

        VerifyErrorBox(box, expected);
        QCOMPARE(Snapshot(dir_->path()), before);
    }

    void goesOnAfterAnError()
    {
        const QString key = WriteBytes(Path("keylist.txt"), "Gruppe;\r\n1;A;\r\n");
        // A folder that is not empty blocks the backup's name and makes the first attempt fail.
        QVERIFY(QDir(dir_->path()).mkpath("keylist.old/sub"));
        VerifyErrorBox(ConvertExpectingBox(key), QStringLiteral("Die alte Sicherung %1 kann nicht gelöscht werden.")
                                                     .arg(Path("keylist.old")));

        // With the obstacle gone the same window must convert the same file, which shows that the
        // error left no lock or other state behind.
        QVERIFY(QDir(Path("keylist.old")).removeRecursively());
        ConvertExpectingReport(key);

        QCOMPARE(ReadBytes(key), QByteArray("id;Gruppe;\r\n1;1;A;\r\n"));
        QCOMPARE(ReadBytes(Path("keylist.old")), QByteArray("Gruppe;\r\n1;A;\r\n"));
    }

    void keepsAccessRights()
    {
        const QString key = WriteBytes(Path("keylist.txt"), "Gruppe;\r\n1;A;\r\n");
        // QFile reports the current user's rights besides the owner's. The test owns the file, so
        // the User flags have to be in the expected value for the comparison to hold.
        const auto rights = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser
                            | QFile::WriteUser;
        QVERIFY(QFile::setPermissions(key, rights));

        ConvertExpectingReport(key);

        QCOMPARE(ReadBytes(key), QByteArray("id;Gruppe;\r\n1;1;A;\r\n"));
        // The new content goes through a temporary file that takes the key file's name, so the
        // rights have to be carried over to it.
        QCOMPARE(QFile::permissions(key), rights);
    }

    void rewriteStepFails_data()
    {
        QTest::addColumn<khio::RewritePoint>("point");
        QTest::addColumn<KeyFileMishap>("mishap");
        QTest::addColumn<QString>("message");
        // Names expected in the folder afterwards, in the sorted order entryList() gives by
        // default.
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("previousContentIn");

        // The hook strikes before the backup is made, so the key file has not been touched and
        // still holds its content.
        QTest::newRow("backup cannot be made")
            << khio::RewritePoint::TempWritten << KeyFileMishap::FolderAtBackup
            << "Die Sicherung %2 kann nicht angelegt werden." << QStringList{"keylist.old", "keylist.txt"}
            << "keylist.txt";
        // The hook strikes after the backup is made: the key file's name now belongs to a folder,
        // and the previous content is found in the backup.
        QTest::newRow("converted file cannot take the key file's name")
            << khio::RewritePoint::BackupMade << KeyFileMishap::FolderInItsPlace
            << "Die umgestellte Datei kann nicht als %1 gespeichert werden; die Datei ist unverändert."
            << QStringList{"keylist.old", "keylist.txt"} << "keylist.old";
    }

    void rewriteStepFails()
    {
        QFETCH(khio::RewritePoint, point);
        QFETCH(KeyFileMishap, mishap);
        QFETCH(QString, message);
        QFETCH(QStringList, left);
        QFETCH(QString, previousContentIn);
        const QByteArray content("Gruppe;\r\n1;A;\r\n");
        const QString key = WriteBytes(Path("keylist.txt"), content);
        WriteBytes(Path("keylist.old"), "older backup\r\n");
        // Point and mishap must be set before the hook is installed, as the hook reads them when
        // the rewrite calls it.
        g_hookPoint = point;
        g_mishap = mishap;
        khio::SetRewriteHook(&SpoilKeyFile);

        const BoxSeen box = ConvertExpectingBox(key);
        // Withdrawn before the first check, because a failed check leaves the function and the
        // hook would then spoil the files of later tests.
        khio::SetRewriteHook(nullptr);

        VerifyErrorBox(box, message.replace("%1", key).replace("%2", Path("keylist.old")));
        // Neither the converted lines nor the lock are left behind.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), left);
        if (!previousContentIn.isEmpty())
            QCOMPARE(ReadBytes(Path(previousContentIn)), content);
    }

    void staleTempOfAKilledRewriteRemoved()
    {
        const QString key = WriteBytes(Path("keylist.txt"), "Gruppe;\r\n1;A;\r\n");
        // Named like the key file plus ".~kh" and six characters, and broken off within the
        // record, as a rewrite killed while writing leaves it.
        const QString stale = WriteBytes(Path("keylist.txt.~khAbC123"), "id;Gruppe;\r\n1;1;A");
        const utimbuf longAgo{1000000000, 1000000000};
        // The age is set after writing, since writing stamps the file with the current time.
        QVERIFY(::utime(QFile::encodeName(stale).constData(), &longAgo) == 0);
        // Just as old and with the same beginning, but with a different tail. It must survive, so
        // neither age nor prefix may be enough for removal.
        const QString foreign = WriteBytes(Path("keylist.txt.~kh-mine"), "not ours");
        QVERIFY(::utime(QFile::encodeName(foreign).constData(), &longAgo) == 0);

        ConvertExpectingReport(key);

        QVERIFY(!QFileInfo::exists(stale));
        QCOMPARE(ReadBytes(foreign), QByteArray("not ours"));
        QCOMPARE(ReadBytes(key), QByteArray("id;Gruppe;\r\n1;1;A;\r\n"));
    }

    void waitsForAWindowChangingTheList()
    {
        // Another window holds the list's lock for a moment: rowstamp waits
        // for it instead of converting the file under its hands.
        const QString key = WriteBytes(Path("keylist.txt"), "Gruppe;\r\n1;A;\r\n");
        // Taken before the click, so the converter is sure to meet a held lock.
        auto held = std::make_unique<FileLock>(QFile::encodeName(key).toStdString());
        QByteArray seenByHolder;
        // The click blocks this thread until the conversion is over, so the lock has to be
        // released from another one.
        std::thread holder([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // Read after 200 ms with the lock still held: the old content here proves that the
            // converter had not yet written.
            seenByHolder = ReadBytes(key);
            held.reset();
        });

        ConvertExpectingReport(key);
        // Joined before seenByHolder is read, as the other thread writes it. A std::thread
        // destroyed without a join would also end the program.
        holder.join();

        QCOMPARE(seenByHolder, QByteArray("Gruppe;\r\n1;A;\r\n"));
        QCOMPARE(ReadBytes(key), QByteArray("id;Gruppe;\r\n1;1;A;\r\n"));
    }

    void accessDenied_data()
    {
        QTest::addColumn<bool>("lockFolder");
        QTest::newRow("folder write-protected") << true;
        QTest::newRow("key file unreadable") << false;
    }

    void accessDenied()
    {
        QFETCH(bool, lockFolder);
        const QString key = WriteBytes(Path("keylist.txt"), "Gruppe;\r\n1;A;\r\n");
        WriteBytes(Path("keylist.old"), "older backup\r\n");
        // Taken while the files can still be read; with the rights gone, Snapshot() could not get
        // the key file's bytes.
        const auto before = Snapshot(dir_->path());
        // Root passes over permission bits, so the refusal can be seen only where they apply to
        // the running process.
        WithPermissionsInForce(dir_->path(), [&] {
            if (lockFolder)
                QVERIFY(QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::ExeOwner));
            else
                QVERIFY(QFile::setPermissions(key, QFileDevice::Permissions()));

            const BoxSeen box = ConvertExpectingBox(key);

            // The rights come back before the checks: Snapshot() needs them to read the files, and
            // a failed check would otherwise leave the folder locked.
            QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);
            VerifyErrorBox(box, QStringLiteral("Dateizugriff verweigert: Keine Berechtigung für die Datei oder ihren "
                                               "Ordner (%1)").arg(key));
            QCOMPARE(Snapshot(dir_->path()), before);
        });
    }

    void readErrorShownWithItsNumber()
    {
        // Reading one's own memory file from its start fails with EIO: a read
        // error that even root meets, and it comes before anything is written.
        const QString file = QStringLiteral("/proc/self/mem");
        // Where the file cannot even be opened, the click would report a different error, so the
        // test is skipped instead of failing.
        QFile probe(file);
        if (!probe.open(QIODevice::ReadOnly))
            QSKIP("no /proc/self/mem to read");
        probe.close();

        const BoxSeen box = ConvertExpectingBox(file);

        // EIO has the number 5 on Linux, which is what the message shows.
        VerifyErrorBox(box, QStringLiteral("E/A-Fehler 5: Der Datenträger meldet einen Lese- oder Schreibfehler (%1)")
                                .arg(file));
        // The path has no dot, so the backup's name would be the whole path with ".old" added.
        QVERIFY(!QFileInfo::exists(file + ".old"));
    }

    void noFileToConvert_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no such file") << "missing.txt" << "Datei nicht gefunden.";
        // The missing file is reported ahead of the extension: the refusal for ".old" names is for
        // files that exist.
        QTest::newRow("no such file with extension .old") << "missing.old" << "Datei nicht gefunden.";
        QTest::newRow("empty text") << "" << "Datei nicht gefunden.";
        QTest::newRow("a folder") << "ordner.txt"
                                  << "Dateizugriff verweigert: An dieser Stelle steht ein Ordner, keine Datei (%1)";
        // The name is shown as the file system spells it, not its bytes read as Latin-1.
        QTest::newRow("a folder named with umlauts") << QStringLiteral("Schlüssel-ß.txt")
                                  << "Dateizugriff verweigert: An dieser Stelle steht ein Ordner, keine Datei (%1)";
    }

    void noFileToConvert()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QVERIFY(QDir(dir_->path()).mkdir("ordner.txt"));
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("Schlüssel-ß.txt")));
        WriteBytes(Path("keylist.txt"), "Gruppe;\r\n1;A;\r\n");
        const auto before = Snapshot(dir_->path());
        // An empty name must stay empty, since Path() would turn it into the path of the temporary
        // folder and test a folder instead.
        const QString path = typed.isEmpty() ? typed : Path(typed);

        // arg() is called just for messages with a placeholder; Qt prints a warning when there is
        // none to fill.
        VerifyErrorBox(ConvertExpectingBox(path), expected.contains(QLatin1String("%1")) ? expected.arg(path) : expected);

        QCOMPARE(Snapshot(dir_->path()), before);
    }

    void openDialog_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("file confirmed") << true;
        QTest::newRow("dialog cancelled") << false;
    }

    void openDialog()
    {
        QFETCH(bool, confirm);
        const QString key = WriteBytes(Path("keylist.txt"), "Gruppe;\r\n");
        // A text that is no file's path, so the check at the end can tell a kept text from a
        // cleared one.
        form_->fileNameEdit->setText(QStringLiteral("vorher"));
        auto* dialog = form_->findChild<QFileDialog*>(QStringLiteral("openDialog"));
        QVERIFY(dialog);
        // The handler steers the dialog through the QFileDialog object, which needs Qt's own
        // dialog and not the desktop's.
        dialog->setOption(QFileDialog::DontUseNativeDialog);

        // The lambda copies its captures and cannot change them; through the shared pointers its
        // results still reach this function.
        auto filters = std::make_shared<QStringList>();
        auto selectedFilter = std::make_shared<QString>();
        WhenFileDialog([=](QFileDialog* shown) {
            *filters = shown->nameFilters();
            *selectedFilter = shown->selectedNameFilter();
            if (confirm) {
                shown->setDirectory(QFileInfo(key).path());
                shown->selectFile(key);
                // accept() is protected in QFileDialog but public in QDialog. The cast makes the
                // call compile, and as the method is virtual the file dialog's own version runs.
                static_cast<QDialog*>(shown)->accept();
            } else {
                shown->reject();
            }
        });
        QTest::mouseClick(form_->browseButton, Qt::LeftButton);

        QVERIFY(ModalSeen());
        QCOMPARE(*filters, (QStringList{QStringLiteral("Textdateien (*.txt)"), QStringLiteral("alle Dateien (*)")}));
        QCOMPARE(*selectedFilter, QStringLiteral("Textdateien (*.txt)"));
        // Confirming puts the full path into the field; cancelling leaves the earlier text alone.
        QCOMPARE(form_->fileNameEdit->text(), confirm ? key : QStringLiteral("vorher"));
        // Choosing a file must not convert it; that takes a click on "Ändern".
        QCOMPARE(ReadBytes(key), QByteArray("Gruppe;\r\n"));
    }
};

QTEST_MAIN(TestRowstamp)
#include "tst_rowstamp.moc"
