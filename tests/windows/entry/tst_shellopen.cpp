// The launcher: how a parameter text is split, that a started program gets
// exactly those arguments (never interpreted by a shell), and the messages when
// a start fails.

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include "ArgDump.h"
#include "windowkit/ShellOpen.h"
#include "tests/support/GuiTestSupport.h"

namespace {
// The recorder program the start tests launch. Its path comes in as a string literal macro from
// the build, and initTestCase checks that the file is executable before a test relies on it.
const QString kArgDump = QStringLiteral(ARGDUMP_PATH);
}

// Receives what the launcher hands to the desktop's "open" for documents.
class UrlSink final : public QObject {
    Q_OBJECT
public:
    // Entries pile up across tests and data rows because the sink lives as long as the test
    // object. A test that looks at this list clears it before calling ShellOpen.
    QList<QUrl> opened;
public slots:
    // Has to stay a slot with this name and a single QUrl parameter: QDesktopServices finds it at
    // run time through the string "open", so a rename would still compile but no longer be
    // reached.
    void open(const QUrl& url) { opened << url; }
};

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, once per row. The temporary folder and the sink are shared by all of them.
class ShellOpenTest final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void splitCommandLine_data();
    void splitCommandLine();
    void startsProgramWithExactArguments_data();
    void startsProgramWithExactArguments();
    void findsBareNameOnSearchPath();
    void bareNameIsLookedUpOnSearchPathOnly_data();
    void bareNameIsLookedUpOnSearchPathOnly();
    void emptyProgramDoesNothing();
    void failuresShowTheShellsMessage_data();
    void failuresShowTheShellsMessage();
    void documentOpensWithAssociatedProgram();

private:
    // Holds the recorder's output, the marker file and the planted files. It is deleted with the
    // test object, so files made in a _data slot are still there when the rows run.
    QTemporaryDir dir_;
    UrlSink sink_;
    // One output file serves all tests, so ArmArgDump is called on it before each launch whose
    // arguments, or whose absence, are checked.
    QString dumpPath() const { return dir_.filePath(QStringLiteral("args.bin")); }
};

void ShellOpenTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Without a usable recorder the start tests would fail for a reason unrelated to the launcher,
    // so the run stops here and prints the path.
    QVERIFY2(QFileInfo(kArgDump).isExecutable(), qPrintable(kArgDump));
    // From here on, file URLs opened through QDesktopServices land in sink_ instead of starting a
    // desktop program, which lets the tests check what would have been opened.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &sink_, "open");
}

void ShellOpenTest::cleanupTestCase()
{
    // The handler registration is global and points at sink_, so it is removed before that member
    // is destroyed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// Each row pairs a raw text with the list SplitCommandLine must return. The raw string literals
// show backslashes and quotes exactly as the function receives them.
void ShellOpenTest::splitCommandLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("args");

    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("blanks only") << "  \t " << QStringList{};
    QTest::newRow("blanks and tabs separate") << " a  b\tc " << QStringList{"a", "b", "c"};
    QTest::newRow("quotes group") << R"("a b" c)" << QStringList{"a b", "c"};
    // Quotes may start and end in the middle of a word. They drop out themselves, and the blank
    // between them is kept: a"b c"d is one argument, ab cd.
    QTest::newRow("quotes inside a word") << R"(a"b c"d)" << QStringList{"ab cd"};
    // An empty pair of quotes still counts as an argument, so the result has three items and not
    // two.
    QTest::newRow("empty quoted argument") << R"(a "" b)" << QStringList{"a", "", "b"};
    QTest::newRow("unclosed quote runs to the end") << R"("a b)" << QStringList{"a b"};
    // A doubled quote inside quotes yields one literal quote and leaves quoting on, which is why
    // the blank after b does not split the argument.
    QTest::newRow("two quotes inside quotes give one") << R"("a""b c")" << QStringList{R"(a"b c)"};
    QTest::newRow("backslashes alone are literal") << R"(C:\dir\\x\)" << QStringList{R"(C:\dir\\x\)"};
    QTest::newRow("one backslash escapes the quote") << R"(a\"b c)" << QStringList{R"(a"b)", "c"};
    // Two backslashes before a quote shrink to one and the quote opens a group, so the following
    // blank stays in. With three, as in the next row, one backslash and a literal quote remain and
    // the blank splits.
    QTest::newRow("2n backslashes: n and a toggling quote") << R"(a\\"b c")" << QStringList{R"(a\b c)"};
    QTest::newRow("2n+1 backslashes: n and a literal quote") << R"(a\\\"b c)" << QStringList{R"(a\"b)", "c"};
    QTest::newRow("trailing backslash before closing quote") << R"("C:\dir\\" x)" << QStringList{R"(C:\dir\)", "x"};
    QTest::newRow("shell characters are data") << "a;b $(c) |d" << QStringList{"a;b", "$(c)", "|d"};
    // Only blank and tab separate arguments. A line feed stays inside the argument.
    QTest::newRow("other white space is data") << "a\nb" << QStringList{"a\nb"};
}

void ShellOpenTest::splitCommandLine()
{
    QFETCH(QString, text);
    QFETCH(QStringList, args);
    QCOMPARE(SplitCommandLine(text), args);
}

void ShellOpenTest::startsProgramWithExactArguments_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QStringList>("args");

    // The hostile row below tries to create this file with touch in three ways. If it exists after
    // a start, some part of the text was executed.
    const QString marker = dir_.filePath(QStringLiteral("shell-ran"));
    QTest::newRow("none") << "" << QStringList{};
    QTest::newRow("option and key") << "/key:ABCDE12345" << QStringList{"/key:ABCDE12345"};
    // arg() fills in all three %1 places. The escaped quotes arrive as plain quotes around q,
    // while single quotes have no grouping effect and reach the program as part of 'x'.
    QTest::newRow("key with blanks, quotes and shell syntax")
        << QStringLiteral(R"(-k "AB CD; touch %1 $(touch %1) `touch %1` \"q\"" 'x' >out)").arg(marker)
        << QStringList{"-k", QStringLiteral(R"(AB CD; touch %1 $(touch %1) `touch %1` "q")").arg(marker), "'x'",
                       ">out"};
    QTest::newRow("umlauts") << QStringLiteral("Büro Straße") << QStringList{"Büro", "Straße"};
    // 300 letters plus the four of -END make 304 characters. The distinct ending shows at once
    // whether the tail was cut off.
    const QString longKey = QString(300, QLatin1Char('K')) + QStringLiteral("-END");
    QTest::newRow("longer than 255 characters arrives whole") << longKey << QStringList{longKey};
}

void ShellOpenTest::startsProgramWithExactArguments()
{
    QFETCH(QString, parameters);
    QFETCH(QStringList, args);
    // The output file must be armed before the launch. The recorder is a separate process, so its
    // arguments are waited for and not read directly after ShellOpen returns.
    ArmArgDump(dumpPath());
    QVERIFY(ShellOpen(nullptr, kArgDump, parameters));
    QCOMPARE(WaitForArgs(dumpPath()), args);
    // Nothing of the parameter text was run as a command.
    QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("shell-ran"))));
    // A shell would have taken >out as a redirection and created this file in the current folder.
    QVERIFY(!QFile::exists(QStringLiteral("out")));
}

void ShellOpenTest::findsBareNameOnSearchPath()
{
    const QByteArray oldPath = qgetenv("PATH");
    // Puts the recorder's folder in front of the old search path, so its bare file name can be
    // resolved there.
    qputenv("PATH", QFile::encodeName(QFileInfo(kArgDump).absolutePath()) + ":" + oldPath);
    ArmArgDump(dumpPath());
    // The result is kept in a variable because QVERIFY leaves the function on failure, and PATH
    // has to be restored before that can happen.
    const bool started = ShellOpen(nullptr, QFileInfo(kArgDump).fileName(), QStringLiteral("one two"));
    qputenv("PATH", oldPath);
    QVERIFY(started);
    // The extra parentheses are needed: the preprocessor would otherwise split the braced list at
    // its comma and see too many macro arguments.
    QCOMPARE(WaitForArgs(dumpPath()), (QStringList{"one", "two"}));
}

namespace {

// What a folder holds under the probe's name.
enum class Probe { None, Runs, Broken };

// Puts a program named `name` into folder: a copy of the argument recorder, or
// an executable the system cannot run (which fails with "Zugriff verweigert").
void plant(const QString& folder, const QString& name, Probe probe)
{
    // The folder is created even for Probe::None. The caller needs that, since it makes the
    // working folder current and may write a document into it.
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(name);
    // QFile::copy refuses to overwrite, so a leftover target would make the copy fail.
    QFile::remove(target);
    if (probe == Probe::None)
        return;
    if (probe == Probe::Runs)
        QVERIFY(QFile::copy(kArgDump, target));
    else
        WriteBytes(target, QByteArray("\x01\x02 not a program\n"));
    // The executable bit is set for both kinds, so a Broken probe looks like a program and fails
    // only when the system tries to run it.
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

} // namespace

void ShellOpenTest::bareNameIsLookedUpOnSearchPathOnly_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("inWorkFolder");   // relative path planted below the working folder
    QTest::addColumn<int>("inWork");
    QTest::addColumn<int>("onPath");
    QTest::addColumn<QString>("message");        // empty: the recorder must have run

    const QString notFound = QStringLiteral("Das System kann die angegebene Datei nicht finden.");
    QTest::newRow("planted in the working folder only: not run")
        << "kh-probe" << "kh-probe" << int(Probe::Runs) << int(Probe::None) << notFound;
    // The working folder holds a Broken file, so picking it up would end in an error message. A
    // recorded start therefore proves that the copy on the search path was used.
    QTest::newRow("search path wins over a planted file")
        << "kh-probe" << "kh-probe" << int(Probe::Broken) << int(Probe::Runs) << QString();
    // With Probe::None in the working folder the test writes a plain document there under the same
    // name. The launcher must report it as not found and must not hand it to the desktop.
    QTest::newRow("planted document of the bare name is not opened")
        << "kh-probe" << "kh-probe" << int(Probe::None) << int(Probe::None) << notFound;
    QTest::newRow("./name is a path in the working folder")
        << "./kh-probe" << "kh-probe" << int(Probe::Runs) << int(Probe::Broken) << QString();
    QTest::newRow("folder/name is a path below the working folder")
        << "unter/kh-probe" << "unter/kh-probe" << int(Probe::Runs) << int(Probe::None) << QString();
    // Runnable copies exist at arbeit/kh-probe and bin/kh-probe but not at arbeit/unter/kh-probe,
    // so falling back to either one would show up as a start.
    QTest::newRow("a path is not looked up on the search path")
        << "unter/kh-probe" << "kh-probe" << int(Probe::Runs) << int(Probe::Runs) << notFound;
}

void ShellOpenTest::bareNameIsLookedUpOnSearchPathOnly()
{
    QFETCH(QString, program);
    QFETCH(QString, inWorkFolder);
    QFETCH(int, inWork);
    QFETCH(int, onPath);
    QFETCH(QString, message);

    // A fresh root for each row keeps files planted by one row from influencing the next.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString work = root.filePath(QStringLiteral("arbeit"));
    const QString onSearchPath = root.filePath(QStringLiteral("bin"));
    // Splits the relative path into folder and name: unter/kh-probe goes into arbeit/unter, and a
    // bare kh-probe has the path "." and lands in arbeit itself.
    plant(work + QLatin1Char('/') + QFileInfo(inWorkFolder).path(), QFileInfo(inWorkFolder).fileName(),
          Probe(inWork));
    plant(onSearchPath, QStringLiteral("kh-probe"), Probe(onPath));
    if (Probe(inWork) == Probe::None)
        WriteBytes(QDir(work).filePath(inWorkFolder), "a document, not a program");

    const QString oldCurrent = QDir::currentPath();
    const QByteArray oldPath = qgetenv("PATH");
    QVERIFY(QDir::setCurrent(work));
    qputenv("PATH", QFile::encodeName(onSearchPath) + ":" + oldPath);
    sink_.opened.clear();
    ArmArgDump(dumpPath());
    QString text;
    // The answer has to be armed before ShellOpen, because a modal message box blocks the call
    // until somebody presses its button.
    WhenModal([&](QWidget* box) {
        text = MessageBoxText(box);
        PressMessageBoxButton(box, QStringLiteral("OK"));
    }, message.isEmpty() ? 300 : 5000);
    const bool started = ShellOpen(nullptr, program, QStringLiteral("eins zwei"));
    // Search path and current folder belong to the whole process, so both are put back before a
    // check can leave the function.
    qputenv("PATH", oldPath);
    QDir::setCurrent(oldCurrent);

    if (message.isEmpty()) {
        QVERIFY(started);
        QCOMPARE(WaitForArgs(dumpPath()), (QStringList{"eins", "zwei"}));
        // The text is filled in only by the message box handler, so an empty string means no box
        // was answered.
        QCOMPARE(text, QString());
    } else {
        QVERIFY(!started);
        // The message names the program as it was passed in, then a blank line, then the system's
        // text.
        QCOMPARE(text, program + QStringLiteral("\n\n") + message);
        QVERIFY(NothingStarted(dumpPath()));
    }
    QVERIFY(sink_.opened.isEmpty());
}

void ShellOpenTest::emptyProgramDoesNothing()
{
    sink_.opened.clear();
    ArmArgDump(dumpPath());
    // No box is expected, but if one came up this would close it and the test would fail at
    // ModalSeen instead of hanging.
    WhenModal([](QWidget* box) { box->close(); }, 500);
    // An empty program name counts as success: true is returned, and neither a start, a message
    // nor a desktop open follows.
    QVERIFY(ShellOpen(nullptr, QString(), QStringLiteral("/key:X")));
    QVERIFY(NothingStarted(dumpPath()));
    QVERIFY(!ModalSeen());
    QVERIFY(sink_.opened.isEmpty());
}

void ShellOpenTest::failuresShowTheShellsMessage_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing file") << dir_.filePath(QStringLiteral("fehlt.exe"))
                                  << QStringLiteral("Das System kann die angegebene Datei nicht finden.");
    QTest::newRow("missing bare name") << QStringLiteral("keyhoards-no-such-program")
                                       << QStringLiteral("Das System kann die angegebene Datei nicht finden.");

    // Marked executable, but no program the system can run.
    const QString bogus = dir_.filePath(QStringLiteral("kaputt"));
    WriteBytes(bogus, QByteArray("\x01\x02 not a program\n"));
    // The added executable bits matter: an existing file without them is treated as a document and
    // goes to the desktop, as the last test shows.
    QFile::setPermissions(bogus, QFile::permissions(bogus) | QFile::ExeOwner | QFile::ExeUser);
    QTest::newRow("executable that cannot run") << bogus << QStringLiteral("Zugriff verweigert.");
}

void ShellOpenTest::failuresShowTheShellsMessage()
{
    QFETCH(QString, program);
    QFETCH(QString, message);
    QWidget owner;
    QString text;
    QWidget* parent = nullptr;
    WhenModal([&](QWidget* box) {
        text = MessageBoxText(box);
        // The parent is read inside the handler, while the box still exists. It must be the owner
        // passed to ShellOpen.
        parent = box->parentWidget();
        PressMessageBoxButton(box, QStringLiteral("OK"));
    });
    QVERIFY(!ShellOpen(&owner, program, QStringLiteral("x")));
    QVERIFY(ModalSeen());
    QCOMPARE(text, program + QStringLiteral("\n\n") + message);
    QCOMPARE(parent, &owner);
}

void ShellOpenTest::documentOpensWithAssociatedProgram()
{
    const QString document = WriteBytes(dir_.filePath(QStringLiteral("Lizenz.txt")), "text");
    sink_.opened.clear();
    ArmArgDump(dumpPath());
    // The parameters are dropped for a document. The sink receives the file's URL alone.
    QVERIFY(ShellOpen(nullptr, document, QStringLiteral("/ignored")));
    QCOMPARE(sink_.opened, QList<QUrl>{QUrl::fromLocalFile(document)});

    sink_.opened.clear();
    // An existing folder takes the same route as a document and is opened by its URL.
    QVERIFY(ShellOpen(nullptr, dir_.path(), QString()));
    QCOMPARE(sink_.opened, QList<QUrl>{QUrl::fromLocalFile(dir_.path())});
}

QTEST_MAIN(ShellOpenTest)
#include "tst_shellopen.moc"
