// The programs' command lines as a terminal user meets them: help, version and
// refusals answer without any display, and a list file whose name begins with
// "-" opens after "--".
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Exit code -1 stands for a program that did not start, did not end in time or crashed. The tests
// expect 0, 1 or 2, so a run that broke off never passes for an answer.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// No display of any kind and no platform chosen: what needs one cannot start.
// The locale is German unless `locale` names another.
QProcessEnvironment withoutDisplay(const char* locale = "de_DE.UTF-8")
{
    // Starting from the caller's environment keeps what the programs may need to load and run;
    // only the variables that choose a display or a language are taken out.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL and LC_MESSAGES outrank LANG, and LANGUAGE can outrank them all for messages. Left in
    // place, they would let the machine's own language override the locale set below.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "LANGUAGE", "LC_ALL",
                             "LC_MESSAGES"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
    return env;
}

// Runs a program to its end and returns what it left behind. It blocks and makes no checks itself:
// a failure to start or finish comes back as an Outcome, so the caller's expectation fails with
// the caller's label.
Outcome run(const QString& program, const QStringList& args, const QProcessEnvironment& env,
            const QString& workingFolder = QString())
{
    QProcess p;
    p.setProcessEnvironment(env);
    // The tests that pass bare file names need this, as the program resolves them against its
    // working folder. An empty value leaves the program in the test's own folder.
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    p.start(program, args);
    Outcome r;
    // After ten seconds without a start the Outcome goes back untouched: exit code -1 and both
    // texts empty.
    if (!p.waitForStarted(10000))
        return r;
    // While it waits, QProcess goes on collecting both output streams, so a long answer cannot
    // block the program on a full pipe.
    if (!p.waitForFinished(60000)) {
        // The program is ended and waited for before p goes out of scope. Whatever it had printed
        // is dropped; only the mark in err tells a timeout from a failed start.
        p.kill();
        p.waitForFinished(5000);
        r.err = QStringLiteral("<timed out>");
        return r;
    }
    // Both streams are read as UTF-8 whatever locale the program was given, so expected texts can
    // be plain UTF-8 literals.
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    // QProcess::exitCode() means something only after a normal exit, so a crash is turned into -1
    // here.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// Both macros have to be string literals holding the programs' paths, since QStringLiteral accepts
// nothing else. The case tables below refer to these two constants instead of copying them.
const QString kKeyhoards = QStringLiteral(KEYHOARDS_PROGRAM);
const QString kRowstamp = QStringLiteral(ROWSTAMP_PROGRAM);

} // namespace

TEST(CommandLine, HelpAndVersionAnswerWithoutADisplay)
{
    struct Case {
        const QString& program;
        const char* option;
        const char* begins;   // the first line of the answer
    };
    // Each `begins` ends with a newline, so the whole first line is fixed: a version with anything
    // appended fails. What follows in the help is free to change. Both programs are held to the
    // same KEYHOARDS_VERSION.
    const Case cases[] = {
        {kKeyhoards, "--help", "Aufruf: keyhoards [OPTION]... [--] [LISTENDATEI]\n"},
        {kKeyhoards, "-h", "Aufruf: keyhoards [OPTION]... [--] [LISTENDATEI]\n"},
        {kKeyhoards, "--version", "keyhoards " KEYHOARDS_VERSION "\n"},
        {kKeyhoards, "-V", "keyhoards " KEYHOARDS_VERSION "\n"},
        {kRowstamp, "--help", "Aufruf: rowstamp [OPTION]...\n"},
        {kRowstamp, "-h", "Aufruf: rowstamp [OPTION]...\n"},
        {kRowstamp, "--version", "rowstamp " KEYHOARDS_VERSION "\n"},
        {kRowstamp, "-V", "rowstamp " KEYHOARDS_VERSION "\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.program, {QString::fromLatin1(c.option)}, withoutDisplay());
        // For a path, dirName() gives the last component, so the label shows the program's name
        // without its folder.
        const std::string label = QDir(c.program).dirName().toStdString() + " " + c.option;
        EXPECT_EQ(r.exitCode, 0) << label << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QString::fromUtf8(c.begins))) << label << ": " << r.out.toStdString();
        // Standard error has to stay empty too: a complaint about the lacking display would show
        // up here even if the exit code were 0.
        EXPECT_EQ(r.err, QString()) << label;
    }
}

// Outside a German locale, C included, the answers are English; a refusal
// still quotes the argument byte for byte.
TEST(CommandLine, AnswersInEnglishOutsideGermanLocales)
{
    struct Case {
        const QString& program;
        QStringList args;
        const char* locale;
        int exitCode;
        const char* begins;   // the answer's start, on standard output or for a refusal standard error
    };
    // "C" and French stand beside the English locales to show that English is the fallback and not
    // just the answer to an English locale. The refusals cover an unknown option, a second file
    // name with a non-ASCII letter, a toolkit option without its value and a merge without a list.
    const Case cases[] = {
        {kKeyhoards, {"--help"}, "en_US.UTF-8", 0, "Usage: keyhoards [OPTION]... [--] [LISTFILE]\n"},
        {kKeyhoards, {"--help"}, "C", 0, "Usage: keyhoards [OPTION]... [--] [LISTFILE]\n"},
        {kKeyhoards, {"--help"}, "fr_FR.UTF-8", 0, "Usage: keyhoards [OPTION]... [--] [LISTFILE]\n"},
        {kRowstamp, {"-h"}, "en_GB.UTF-8", 0, "Usage: rowstamp [OPTION]...\n"},
        {kKeyhoards, {"--bogus"}, "C.UTF-8", 2, "keyhoards: unknown option “--bogus” (help: keyhoards --help)\n"},
        {kKeyhoards, {"a.ini", "ü.ini"}, "en_US.UTF-8", 2, "keyhoards: extra argument “ü.ini” (help: keyhoards --help)\n"},
        {kRowstamp, {"-platform"}, "en_US.UTF-8", 2, "rowstamp: option “-platform” without a value (help: rowstamp --help)\n"},
        {kKeyhoards, {"--merge-conflicts"}, "C", 2,
         "keyhoards: --merge-conflicts needs exactly one list file (help: keyhoards --help)\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.program, c.args, withoutDisplay(c.locale));
        const std::string label = QDir(c.program).dirName().toStdString() + " " + c.args.join(QLatin1Char(' ')).toStdString()
                                  + " in " + c.locale;
        EXPECT_EQ(r.exitCode, c.exitCode) << label;
        // The exit code decides which stream is looked at: help (0) goes to standard output, a
        // refusal (2) to standard error.
        const QString answer = c.exitCode == 0 ? r.out : r.err;
        EXPECT_TRUE(answer.startsWith(QString::fromUtf8(c.begins))) << label << ": " << answer.toStdString();
    }
}

// The whole English help, past its first line: no part of it is left German.
TEST(CommandLine, EnglishHelpHasNoGermanPart)
{
    for (const QString& program : {kKeyhoards, kRowstamp}) {
        const Outcome r = run(program, {QStringLiteral("--help")}, withoutDisplay("en_US.UTF-8"));
        // This has to be an ASSERT: a program that failed to start has an empty output, and the
        // search for German words below would then pass without having seen any help.
        ASSERT_EQ(r.exitCode, 0);
        // These words are a sample, so a new German passage without any of them would slip
        // through. The search is case-sensitive and also matches inside longer words: "zeigen"
        // catches "anzeigen".
        for (const char* german : {"Aufruf", "Ordner", "Mehr dazu", "zeigen", "Optionen"})
            EXPECT_FALSE(r.out.contains(QString::fromUtf8(german))) << german << " in:\n" << r.out.toStdString();
    }
}

// The help tells where this keyhoards keeps its files: the folder of the
// program itself and the user's data folder as the environment gives it.
TEST(CommandLine, HelpNamesTheFoldersOfThisInstallation)
{
    // Both variables are set to fixed folders, so the expected lines do not depend on the account
    // or the machine that runs the test.
    QProcessEnvironment env = withoutDisplay();
    env.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("/srv/daten"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/opt/geteilt"));
    const Outcome r = run(kKeyhoards, {QStringLiteral("--help")}, env);
    ASSERT_EQ(r.exitCode, 0);
    const QString programFolder = QFileInfo(kKeyhoards).absolutePath();
    // cleanPath resolves the "..": a program in /opt/kh/bin gives /opt/kh/share/keyhoards. The
    // newline at the end of each line keeps a longer path from matching. Only the presence of the
    // lines is checked, not their order.
    for (const QString& line : {QStringLiteral("  ") + programFolder + QLatin1Char('\n'),
                                QStringLiteral("  /srv/daten/keyhoards\n"),
                                QStringLiteral("  ") + QDir::cleanPath(programFolder + QStringLiteral("/../share/keyhoards")) + QLatin1Char('\n'),
                                QStringLiteral("  /opt/geteilt/keyhoards\n")})
        EXPECT_TRUE(r.out.contains(line)) << line.toStdString() << " in:\n" << r.out.toStdString();
}

// Standard error is compared as a whole, not by its start, so a second line or a toolkit warning
// beside the refusal fails the test.
TEST(CommandLine, RefusesUnknownOptionsWithOneLineAndExitCodeTwo)
{
    struct Case {
        const QString& program;
        QStringList args;
        const char* line;
    };
    // With "-x liste.ini" the option is what gets named, not the file. With two files the first is
    // accepted and the second is named. "-platform" is known to the toolkit, so it is refused for
    // its missing value and not as unknown.
    const Case cases[] = {
        {kKeyhoards, {"--bogus"}, "keyhoards: unbekannte Option „--bogus“ (Hilfe: keyhoards --help)\n"},
        {kKeyhoards, {"-x", "liste.ini"}, "keyhoards: unbekannte Option „-x“ (Hilfe: keyhoards --help)\n"},
        {kKeyhoards, {"a.ini", "b.ini"}, "keyhoards: überzähliges Argument „b.ini“ (Hilfe: keyhoards --help)\n"},
        {kKeyhoards, {"-platform"}, "keyhoards: Option „-platform“ ohne Wert (Hilfe: keyhoards --help)\n"},
        {kRowstamp, {"--bogus"}, "rowstamp: unbekannte Option „--bogus“ (Hilfe: rowstamp --help)\n"},
        {kRowstamp, {"keylist.txt"}, "rowstamp: überzähliges Argument „keylist.txt“ (Hilfe: rowstamp --help)\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.program, c.args, withoutDisplay());
        const std::string label = QDir(c.program).dirName().toStdString() + " " + c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.exitCode, 2) << label;
        EXPECT_EQ(r.err, QString::fromUtf8(c.line)) << label;
        EXPECT_EQ(r.out, QString()) << label;
    }
}

// After "--" a name that looks like an option, even one of the toolkit's, is
// the list file; the toolkit's options before it still reach the toolkit.
TEST(CommandLine, ListFileBeginningWithADashOpensAfterTheEndOfOptions)
{
    // Without "--" each name would be taken for an option: the first for an unknown one,
    // "-reverse" for one of Qt's, "--help" for the program's own. Each gets a fresh folder, so no
    // list of an earlier round lies beside it.
    for (const char* name : {"-liste.ini", "-reverse", "--help"}) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString list = QString::fromLatin1(name);
        {
            // The inner block closes both files before the program starts. QFile buffers what is
            // written, so with the files still open the program could find them empty.
            QFile keys(dir.filePath(QStringLiteral("keylist.txt")));
            ASSERT_TRUE(keys.open(QIODevice::WriteOnly));
            keys.write("id;Gruppe;Hersteller;Programm;Key;Bemerkung\r\n1;1;H;P;K-1;\r\n");
            QFile ini(dir.filePath(list));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            // The title is what the window title is checked for below, which shows that this very
            // list was opened. The one record in keylist.txt gives the "rows: 1".
            ini.write("[Gruppen]\r\n1=Eins\r\n[Optionen]\r\nTitel=Strichliste\r\n");
        }
        QProcessEnvironment env = withoutDisplay();
        // The program has to end by itself here: run() waits 60 seconds at most and reports a
        // program that is still open with -1.
        env.insert(QStringLiteral("KEYHOARDS_EXIT_AFTER_PAINT"), QStringLiteral("1"));
        // withoutDisplay() removed QT_QPA_PLATFORM, so "offscreen" can only come from these
        // arguments; if they did not reach the toolkit, the program would have no platform to
        // start on. The list is passed by its bare name, hence the working folder.
        const Outcome r = run(kKeyhoards, {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--"), list},
                              env, dir.path());
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("title: Serien-Nummern (Strichliste)\n"))) << name << ": " << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("rows: 1\n"))) << name << ": " << r.out.toStdString();
    }
}

namespace {

// Returns void because ASSERT_TRUE needs that. A failed open ends only this helper, not the test
// that called it. The file is closed on return, so its bytes are there for the program that runs
// next.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// The marker keeps a file that cannot be opened apart from one that is empty.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// The merge of conflict copies for a machine without a display: defaults that
// drop nothing, one line per copy, oldest first, and the copies gone.
TEST(CommandLine, MergeConflictsTakesTheDefaultsWithoutADisplay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray header = "id;Gruppe;Firma;Software;Code;Notiz\r\n";
    // The byte FC is "ü" in Latin-1. It is not valid UTF-8 here, so the comparison at the end also
    // shows that the merge hands the list's bytes through without re-encoding them.
    writeFile(dir.filePath("list.ini"), "[Gruppen]\r\n1=B\xFCro\r\n[Optionen]\r\nTitel=Meine\r\n");
    writeFile(dir.filePath("keylist.txt"), header + "1;1;A;a;K1;;\r\n2;1;B;b;K2;;\r\n");
    // Record 1 is the same as in the key file and must not appear twice. Record 2 has the number
    // of another entry there, so it has to be kept under a new number.
    writeFile(dir.filePath("keylist.sync-conflict-20261217-144030-IEEEPWP.txt"),
              header + "1;1;A;a;K1;;\r\n2;1;C;c;K3;;\r\n");
    writeFile(dir.filePath("keylist (Anna's conflicted copy 2026-12-16).txt"), header + "5;1;D;d;K5;;\r\n");
    writeFile(dir.filePath("list (conflicted copy 2026-12-17 090000).ini"),
              "[Gruppen]\r\n1=Spiele\r\n[Optionen]\r\nTitel=Unsere\r\n");

    const Outcome r = run(kKeyhoards, {QStringLiteral("--merge-conflicts"), dir.filePath("list.ini")}, withoutDisplay());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());
    // The order of the lines is part of the check: 16 December, then 17 December at 09:00:00, then
    // 14:40:30, though the files were written in another order.
    EXPECT_EQ(r.out,
              QStringLiteral("keylist (Anna's conflicted copy 2026-12-16).txt (Dropbox, 16.12.2026): "
                             "1 Eintrag übernommen, 0 neue Nummern vergeben, 0 Einträge doppelt behalten\n"
                             "list (conflicted copy 2026-12-17 090000).ini (Nextcloud/ownCloud, 17.12.2026 09:00:00): "
                             "1 Gruppe übernommen; von der Liste behalten: [Optionen] Titel\n"
                             "keylist.sync-conflict-20261217-144030-IEEEPWP.txt (Syncthing, 17.12.2026 14:40:30): "
                             "1 Eintrag übernommen, 1 neue Nummer vergeben, 1 Eintrag doppelt behalten\n"));
    // Record 5 keeps its number, as it was free. The newest copy comes after it, so its record 2
    // becomes 6, one above the highest number, and not the unused 3. Merged in another order it
    // would get a different number.
    EXPECT_EQ(readFile(dir.filePath("keylist.txt")),
              header + "1;1;A;a;K1;;\r\n2;1;B;b;K2;;\r\n5;1;D;d;K5;;\r\n6;1;C;c;K3;;\r\n");
    // Group number 1 is taken by another name, so the copy's "Spiele" is added as 2. The two
    // titles cannot both stand, and the list's own "Meine" stays.
    EXPECT_EQ(readFile(dir.filePath("list.ini")),
              QByteArray("[Gruppen]\r\n1=B\xFCro\r\n2=Spiele\r\n[Optionen]\r\nTitel=Meine\r\n"));
    // The pattern matches the names of all three copies, "conflicted" included, so an empty result
    // means that each was removed after its merge.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*conflict*")}, QDir::Files), QStringList());
}

// One conflict left copies of both files: the list file's comes first, and
// the key file copy's record lands in the group of its name, not its number.
TEST(CommandLine, MergeConflictsTakesAKeyFileCopysGroupsFromItsListFileCopy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray header = "id;Gruppe;Firma;Software;Code;Notiz\r\n";
    // Number 2 is "Audio" here and "Video" in the copy below, so a group number of the copied key
    // file means nothing without the copied list file.
    writeFile(dir.filePath("list.ini"), "[Gruppen]\r\n1=B\xFCro\r\n2=Audio\r\n");
    writeFile(dir.filePath("keylist.txt"), header + "1;2;A;a;KA;;\r\n");
    writeFile(dir.filePath("list.sync-conflict-20261217-144030-IEEEPWP.ini"), "[Gruppen]\r\n1=B\xFCro\r\n2=Video\r\n");
    // This copy has the same stamp as the list file's copy. That pair belongs together, and its
    // group 2 is therefore "Video".
    writeFile(dir.filePath("keylist.sync-conflict-20261217-144030-IEEEPWP.txt"), header + "1;2;V;v;KV;;\r\n");

    const Outcome r = run(kKeyhoards, {QStringLiteral("--merge-conflicts"), dir.filePath("list.ini")}, withoutDisplay());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              QStringLiteral("list.sync-conflict-20261217-144030-IEEEPWP.ini (Syncthing, 17.12.2026 14:40:30): "
                             "1 Gruppe übernommen\n"
                             "keylist.sync-conflict-20261217-144030-IEEEPWP.txt (Syncthing, 17.12.2026 14:40:30): "
                             "1 Eintrag übernommen, 1 neue Nummer vergeben, 1 Eintrag doppelt behalten\n"));
    // The copy's record 1 meets a taken number and becomes 2. Its group 2 is "Video", which the
    // list has just received as 3, hence "2;3;V". Carried over by number, the record would have
    // landed in "Audio".
    EXPECT_EQ(readFile(dir.filePath("keylist.txt")), header + "1;2;A;a;KA;;\r\n2;3;V;v;KV;;\r\n");
    EXPECT_EQ(readFile(dir.filePath("list.ini")), QByteArray("[Gruppen]\r\n1=B\xFCro\r\n2=Audio\r\n3=Video\r\n"));
}

TEST(CommandLine, MergeConflictsSaysWhenThereIsNothingOrItFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath("list.ini"), "[Optionen]\r\nTitel=T\r\n");
    writeFile(dir.filePath("keylist.txt"), "id;Gruppe\r\n1;0;A;a;K;;\r\n");
    struct Case {
        QStringList args;
        int exitCode;
        QString out;
        QString errBegins;
    };
    const QString missing = dir.filePath("fehlt.ini");
    // A file that cannot be found ends with 1, a wrong command line with 2. "a.ini" and "b.ini" do
    // not exist either, yet the answer is 2: the number of files is judged before any of them is
    // looked for. A "--" is not counted as a file.
    const Case cases[] = {
        {{QStringLiteral("--merge-conflicts"), dir.filePath("list.ini")}, 0,
         QStringLiteral("Keine Konfliktkopie gefunden.\n"), QString()},
        {{QStringLiteral("--merge-conflicts"), QStringLiteral("--"), dir.filePath("list.ini")}, 0,
         QStringLiteral("Keine Konfliktkopie gefunden.\n"), QString()},
        {{QStringLiteral("--merge-conflicts"), missing}, 1, QString(),
         QStringLiteral("keyhoards: Datei nicht gefunden")},
        {{QStringLiteral("--merge-conflicts")}, 2, QString(),
         QStringLiteral("keyhoards: --merge-conflicts verlangt genau eine Listendatei")},
        {{QStringLiteral("--merge-conflicts"), QStringLiteral("a.ini"), QStringLiteral("b.ini")}, 2, QString(),
         QStringLiteral("keyhoards: --merge-conflicts verlangt genau eine Listendatei")},
    };
    for (const Case& c : cases) {
        const Outcome r = run(kKeyhoards, c.args, withoutDisplay());
        const std::string label = c.args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, c.exitCode) << label << ": " << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << label;
        EXPECT_TRUE(r.err.startsWith(c.errBegins)) << label << ": " << r.err.toStdString();
        // Every text starts with the empty string, so the check above proves nothing for the
        // successful cases; they need this one for a silent standard error.
        if (c.errBegins.isEmpty()) {
            EXPECT_EQ(r.err, QString()) << label;
        }
    }

    // A merge that cannot write: the German error, exit code 1, the copy kept.
    const QString copy = dir.filePath("keylist.sync-conflict-20261217-144030-IEEEPWP.txt");
    // The copy is created only now, because the cases above expect that none is found.
    writeFile(copy, "id;Gruppe\r\n2;0;B;b;K2;;\r\n");
    QFile::remove(dir.filePath("keylist.txt"));
    // A folder in the key file's place cannot be opened for writing by anyone. Withdrawn write
    // permission would not stop a test that runs as root.
    QDir(dir.path()).mkdir(QStringLiteral("keylist.txt"));
    const Outcome r = run(kKeyhoards, {QStringLiteral("--merge-conflicts"), dir.filePath("list.ini")}, withoutDisplay());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("keyhoards: Dateizugriff verweigert"))) << r.err.toStdString();
    // The copy holds the only K2 record, so it may go only once its content has been written to
    // the key file.
    EXPECT_TRUE(QFile::exists(copy));
}

// What is no list file is named and refused with 1; an empty or partial list
// file is merged beside as before.
TEST(CommandLine, MergeConflictsRefusesWhatIsNoListFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray bytes;
    // This fills the array with repeatable bytes: 13, 252, 235 and so on. The factor is odd, so
    // each run of 256 bytes holds every value once, zero bytes and line breaks included.
    for (int i = 0; i < 600; ++i)
        bytes += static_cast<char>((i * 7919 + 13) % 256);
    writeFile(dir.filePath("bytes.ini"), bytes);
    writeFile(dir.filePath("text.ini"), "Einkaufsliste\nMilch\n");
    writeFile(dir.filePath("empty.ini"), "");
    // The file breaks off inside a value and has no last line break, yet its section makes it a
    // list file.
    writeFile(dir.filePath("partial.ini"), "[Gruppen]\r\n1=B");
    QDir(dir.path()).mkdir(QStringLiteral("folder.ini"));
    struct Case {
        const char* name;
        int exitCode;
        QString out;
        QString err;
    };
    // The messages are kept here without the program's name and the line break, which the
    // comparison below adds.
    const Case cases[] = {
        {"folder.ini", 1, QString(), dir.filePath("folder.ini") + QStringLiteral(" ist ein Ordner, keine Listendatei.")},
        {"bytes.ini", 1, QString(), dir.filePath("bytes.ini") + QStringLiteral(" ist keine Listendatei.")},
        {"text.ini", 1, QString(), dir.filePath("text.ini") + QStringLiteral(" ist keine Listendatei.")},
        {"empty.ini", 0, QStringLiteral("Keine Konfliktkopie gefunden.\n"), QString()},
        {"partial.ini", 0, QStringLiteral("Keine Konfliktkopie gefunden.\n"), QString()},
    };
    for (const Case& c : cases) {
        const Outcome r = run(kKeyhoards, {QStringLiteral("--merge-conflicts"), dir.filePath(QString::fromLatin1(c.name))},
                              withoutDisplay());
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << c.name;
        // An empty `err` demands an empty stream. Otherwise the prefix and the newline complete
        // the one line that is allowed.
        EXPECT_EQ(r.err, c.err.isEmpty() ? QString() : QStringLiteral("keyhoards: ") + c.err + QLatin1Char('\n')) << c.name;
    }
    // Refusing a file must not rewrite it, so its bytes are compared with those written above.
    EXPECT_EQ(readFile(dir.filePath("bytes.ini")), bytes);
}

// A copy that holds no record is named and left alone, the others are merged,
// and the run ends with 1; lines of a copy that are no records stay in it.
TEST(CommandLine, MergeConflictsLeavesWhatIsNoRecordInTheCopy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray header = "id;Gruppe;Firma;Software;Code;Notiz\r\n";
    writeFile(dir.filePath("list.ini"), "[Gruppen]\r\n1=B\xFCro\r\n");
    writeFile(dir.filePath("keylist.txt"), header + "1;1;A;a;K1;;\r\n");
    QByteArray bytes;
    for (int i = 0; i < 1842; ++i)
        bytes += static_cast<char>((i * 7919 + 13) % 256);
    // The older copy is refused: the newer one is merged all the same.
    const QString binary = dir.filePath("keylist (conflicted copy 2026-12-16 080000).txt");
    writeFile(binary, bytes);
    const QString mixed = dir.filePath("keylist.sync-conflict-20261217-144030-IEEEPWP.txt");
    // The first two lines after the header do not begin with a number and are the two that the
    // program reports. The header is not counted among them, and only the last line is a record.
    const QByteArray mixedBytes = header + "kaputte Zeile ohne Nummer\r\nx;y;z\r\n2;1;B;b;K2;;\r\n";
    writeFile(mixed, mixedBytes);

    const Outcome r = run(kKeyhoards, {QStringLiteral("--merge-conflicts"), dir.filePath("list.ini")}, withoutDisplay());
    // One refused copy is enough for exit code 1, even though the other one was merged and
    // reported on standard output.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QStringLiteral("keylist.sync-conflict-20261217-144030-IEEEPWP.txt (Syncthing, 17.12.2026 14:40:30): "
                                    "1 Eintrag übernommen, 0 neue Nummern vergeben, 0 Einträge doppelt behalten; "
                                    "2 Zeilen der Kopie sind keine Einträge und bleiben in der Kopie\n"));
    EXPECT_EQ(r.err, QStringLiteral("keyhoards: Die Konfliktkopie ") + binary +
                         QStringLiteral(" enthält keinen Eintrag und bleibt, wie sie ist.\n"));
    // Number 2 was free in the key file, so the record keeps it and the report counts no new
    // number.
    EXPECT_EQ(readFile(dir.filePath("keylist.txt")), header + "1;1;A;a;K1;;\r\n2;1;B;b;K2;;\r\n");
    EXPECT_EQ(readFile(binary), bytes);
    // The copy with stray lines stays whole: the record that has already been merged is not cut
    // out of it.
    EXPECT_EQ(readFile(mixed), mixedBytes);
}
