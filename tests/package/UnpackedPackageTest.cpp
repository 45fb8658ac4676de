// The Debian package as a user gets it: unpacked into a folder of its own
// (not installed), checked with the desktop's validators, and started there.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// An exit code of -1 stands for a program that did not start, ran out of time or crashed. The text
// tells the first two apart: empty when it did not start, led by "<timed out>" when it was killed.
struct Outcome {
    int exitCode = -1;
    QString out;
};

// Runs a program directly (no shell), bounded by a timeout.
Outcome run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    // Error output joins `out`, so failure messages show it and a check for empty output covers
    // both channels.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Outcome r;
    if (!p.waitForStarted(10000))
        return r;
    if (!p.waitForFinished(60000)) {
        // Waits again after the kill, so that the process has ended and its last output can be
        // read.
        p.kill();
        p.waitForFinished(5000);
        r.out = QStringLiteral("<timed out> ") + QString::fromUtf8(p.readAll());
        return r;
    }
    r.out = QString::fromUtf8(p.readAll());
    // After a crash the exit code means nothing, so -1 takes its place and cannot pass for a
    // success.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// A file that cannot be opened gives the same empty bytes as an empty file; callers notice it by
// the content they then miss.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Width and height from a PNG's header; 0 when it is no PNG.
QSize pngSize(const QString& path)
{
    const QByteArray b = readAll(path);
    // The header's fixed start is 8 bytes of signature, 4 of chunk length and 4 of chunk type;
    // width and height follow at 16 and 20, so 24 bytes are the least that hold both. The QSize
    // returned otherwise is -1 by -1 and equals no icon size.
    if (b.size() < 24 || !b.startsWith("\x89PNG\r\n\x1a\n"))
        return {};
    // PNG numbers have their highest byte first: 00 00 01 00 is 256. Without uchar, a byte above
    // 127 would turn negative where char is signed and spoil the sum.
    const auto be32 = [&](int at) {
        return (uchar(b[at]) << 24) | (uchar(b[at + 1]) << 16) | (uchar(b[at + 2]) << 8) | uchar(b[at + 3]);
    };
    return QSize(int(be32(16)), int(be32(20)));
}

// The value of `key` in a desktop entry's lines; empty when it is missing.
QString valueOf(const QStringList& lines, const QString& key)
{
    for (const QString& line : lines) {
        // The "=" belongs to the match: "Name" must not find "Name[de]=", and matching at the
        // line's start keeps it from finding "GenericName=". The first match wins, whatever group
        // of the entry it stands in.
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return {};
}

// The newest package cpack left in the package folder.
QString packageFile()
{
    QDir dir(qEnvironmentVariable("KEYHOARDS_PACKAGE_DIR"));
    // QDir::Time puts the latest change first, so the first entry is the newest package.
    const QFileInfoList debs = dir.entryInfoList({QStringLiteral("keyhoards_*.deb")}, QDir::Files, QDir::Time);
    return debs.isEmpty() ? QString() : debs.first().absoluteFilePath();
}

// The package is unpacked once for the whole suite, and the tests share the tree. They must leave
// it unchanged, or their results would depend on their order.
class Unpacked : public ::testing::Test {
protected:
    // Static because GoogleTest makes a new fixture object for each test. A pointer, so that the
    // folder goes when the suite ends.
    static inline QTemporaryDir* root = nullptr;
    static inline QString deb;

    static void SetUpTestSuite()
    {
        root = new QTemporaryDir;
        deb = packageFile();
        // dpkg-deb -x only extracts files: no root rights, no maintainer scripts, no entry in the
        // package database. Without a package the folder stays empty and SetUp reports it.
        if (!deb.isEmpty())
            run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root->path()});
    }
    static void TearDownTestSuite()
    {
        // The destructor of QTemporaryDir removes the folder with all that was unpacked.
        delete root;
        root = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running. A missing package thus fails each
        // test instead of skipping it.
        ASSERT_FALSE(deb.isEmpty()) << "no package in " << qPrintable(qEnvironmentVariable("KEYHOARDS_PACKAGE_DIR"));
    }
    // The path must not begin with a slash: QTemporaryDir::filePath takes relative paths only.
    static QString in(const QString& relative) { return root->filePath(relative); }
};

} // namespace

TEST_F(Unpacked, HoldsEveryFileInItsPlace)
{
    const char* files[] = {
        "usr/share/applications/de.keyhoards.keyhoards.desktop",
        "usr/share/applications/de.keyhoards.rowstamp.desktop",
        "usr/share/metainfo/de.keyhoards.keyhoards.metainfo.xml",
        "usr/share/icons/hicolor/scalable/apps/de.keyhoards.keyhoards.svg",
        "usr/share/keyhoards/keyhoard.ini",
        "usr/share/keyhoards/keylist.txt",
        "usr/share/keyhoards/Hersteller.txt",
        "usr/share/keyhoards/Programm.txt",
        "usr/share/man/man1/keyhoards.1.gz",
        "usr/share/man/man1/rowstamp.1.gz",
        "usr/share/man/de/man1/keyhoards.1.gz",
        "usr/share/man/de/man1/rowstamp.1.gz",
    };
    // EXPECT, not ASSERT, so that one run names every missing file. Files beyond the list do not
    // fail the test.
    for (const char* f : files)
        EXPECT_TRUE(QFileInfo(in(QString::fromUtf8(f))).isFile()) << f;
    for (const char* program : {"usr/bin/keyhoards", "usr/bin/rowstamp"}) {
        const QFileInfo info(in(QString::fromUtf8(program)));
        EXPECT_TRUE(info.isFile() && info.isExecutable()) << program;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString png = in(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/de.keyhoards.keyhoards.png").arg(size));
        // Compares the size in the image's header with the one in the folder's name, so a 48 pixel
        // image under 64x64 fails, as does a missing file.
        EXPECT_EQ(pngSize(png), QSize(size, size)) << qPrintable(png);
    }
}

TEST_F(Unpacked, DependsOnTheLibrariesTheProgramsLink)
{
    // The field is read from the package itself, not from the unpacked tree. The names are then
    // sought as parts of the text, so a version bound or a suffix such as t64 does not matter.
    const Outcome r = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.out);
    // From the programs themselves, and the platform plugins they load at run time.
    for (const char* dependency : {"libc6", "libqt6widgets6", "libqt6gui6", "libqt6core6", "qt6-qpa-plugins"})
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(dependency))) << dependency << " in " << qPrintable(r.out);
}

TEST_F(Unpacked, MenuEntriesPassTheValidatorAndNameWhatIsInstalled)
{
    struct Case {
        const char* entry;
        const char* exec;
    };
    const Case cases[] = {
        {"de.keyhoards.keyhoards.desktop", "keyhoards %f"},
        {"de.keyhoards.rowstamp.desktop", "rowstamp"},
    };
    for (const Case& c : cases) {
        const QString entry = in(QStringLiteral("usr/share/applications/") + QString::fromUtf8(c.entry));
        const Outcome r = run(QStringLiteral("desktop-file-validate"), {entry});
        EXPECT_EQ(r.exitCode, 0) << c.entry << ": " << qPrintable(r.out);
        // The validator can print warnings and still end with 0, so its output must be empty too.
        EXPECT_TRUE(r.out.trimmed().isEmpty()) << c.entry << ": " << qPrintable(r.out);

        const QStringList lines = QString::fromUtf8(readAll(entry)).split(QLatin1Char('\n'));
        // QStringList::contains compares whole lines: "Exec=keyhoards" without its %f would not
        // do. The desktop puts the opened file in place of %f.
        EXPECT_TRUE(lines.contains(QStringLiteral("Exec=") + QString::fromUtf8(c.exec))) << c.entry;
        EXPECT_TRUE(lines.contains(QStringLiteral("Categories=Utility;"))) << c.entry;
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("Icon="))) {
                // The entry names its icon without folder or extension:
                // "Icon=de.keyhoards.keyhoards" leads to de.keyhoards.keyhoards.svg in the
                // scalable folder.
                const QString icon = line.mid(5);
                EXPECT_TRUE(QFileInfo::exists(in(QStringLiteral("usr/share/icons/hicolor/scalable/apps/%1.svg").arg(icon))))
                    << c.entry << " names icon " << qPrintable(icon);
            }
        }
        // English as the default, German for German locales; the name is
        // the program's in both, the words around it are translated.
        struct Key {
            const char* key;
            // False where both languages may hold the same text; the German key must exist all the
            // same.
            bool translated;
        };
        for (const Key& key : {Key{"Name", false}, Key{"GenericName", true}, Key{"Comment", true}, Key{"Keywords", true}}) {
            const QString k = QString::fromUtf8(key.key);
            const QString english = valueOf(lines, k);
            const QString german = valueOf(lines, k + QStringLiteral("[de]"));
            EXPECT_FALSE(english.isEmpty()) << c.entry << " " << key.key;
            EXPECT_FALSE(german.isEmpty()) << c.entry << " " << key.key << "[de]";
            if (key.translated) {
                EXPECT_NE(german.toStdString(), english.toStdString()) << c.entry << " " << key.key << "[de] is the English text";
            }
        }
    }
}

TEST_F(Unpacked, MetainfoPassesTheValidator)
{
    // With --no-net the validator does not look up the links in the file, so the result does not
    // hang on a network.
    const Outcome r = run(QStringLiteral("appstreamcli"),
                      {QStringLiteral("validate"), QStringLiteral("--no-net"),
                       in(QStringLiteral("usr/share/metainfo/de.keyhoards.keyhoards.metainfo.xml"))});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.out);
}

// A software centre shows the texts without xml:lang to everyone but German
// readers: each summary and paragraph is there in English, and in German
// beside it.
TEST_F(Unpacked, MetainfoSaysEverythingInEnglishAndGerman)
{
    QXmlStreamReader xml(readAll(in(QStringLiteral("usr/share/metainfo/de.keyhoards.keyhoards.metainfo.xml"))));
    QStringList english;
    QStringList german;
    // atEnd() is also true after an error, so broken or empty XML ends the loop as well; the
    // hasError check below tells the two apart.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || (xml.name() != QLatin1String("summary") && xml.name() != QLatin1String("p")))
            continue;
        // Name and language are taken before readElementText, which moves the reader on to the end
        // tag, where the attributes are gone.
        const QString what = xml.name().toString();
        // Only the element's own attribute counts: a paragraph that inherits its language from a
        // parent would be filed as English.
        const QString lang = xml.attributes().value(QLatin1String("xml:lang")).toString();
        // simplified() turns line breaks and indentation into single blanks, so a phrase sought
        // below is found even where the file wraps it. An element nested in the text raises a
        // reader error, reported after the loop.
        const QString text = xml.readElementText().simplified();
        if (lang.isEmpty())
            english << what + QStringLiteral(": ") + text;
        else if (lang == QLatin1String("de"))
            german << what + QStringLiteral(": ") + text;
        else
            ADD_FAILURE() << "a language besides English and German: " << qPrintable(lang);
    }
    ASSERT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    ASSERT_FALSE(english.isEmpty());
    // The loop below pairs the lists by position and would read past the end of a shorter German
    // one.
    ASSERT_EQ(german.size(), english.size()) << "English:\n" << qPrintable(english.join(QLatin1Char('\n')))
                                             << "\nGerman:\n" << qPrintable(german.join(QLatin1Char('\n')));
    for (qsizetype i = 0; i < english.size(); ++i) {
        // The part before the first colon is the element's name, so a summary must stand beside a
        // summary, not beside a paragraph.
        EXPECT_EQ(german[i].section(QLatin1Char(':'), 0, 0).toStdString(), english[i].section(QLatin1Char(':'), 0, 0).toStdString())
            << "the German text beside " << qPrintable(english[i]);
        EXPECT_NE(german[i].toStdString(), english[i].toStdString()) << "not translated";
    }
    // What the user interface speaks, said in both languages.
    EXPECT_TRUE(english.join(QLatin1Char(' ')).contains(QLatin1String("German or English"))) << qPrintable(english.join(QLatin1Char('\n')));
    EXPECT_TRUE(german.join(QLatin1Char(' ')).contains(QStringLiteral("deutsch oder englisch"))) << qPrintable(german.join(QLatin1Char('\n')));
}

// man finds the German page for German and the English one for every other
// language, and each is in the language it is found for.
TEST_F(Unpacked, ManFindsThePageOfTheLanguage)
{
    struct Case {
        const char* language;
        const char* page;
        const char* installedAs;
        const char* nameHeading;
    };
    const Case cases[] = {
        {"de", "keyhoards", "usr/share/man/de/man1/keyhoards.1.gz", ".SH BEZEICHNUNG"},
        {"de_AT", "rowstamp", "usr/share/man/de/man1/rowstamp.1.gz", ".SH BEZEICHNUNG"},
        {"C", "keyhoards", "usr/share/man/man1/keyhoards.1.gz", ".SH NAME"},
        {"en_GB", "rowstamp", "usr/share/man/man1/rowstamp.1.gz", ".SH NAME"},
        {"fr", "keyhoards", "usr/share/man/man1/keyhoards.1.gz", ".SH NAME"},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Replaces man's usual search path, so pages installed on the machine under the same names are
    // not found.
    env.insert(QStringLiteral("MANPATH"), in(QStringLiteral("usr/share/man")));
    for (const Case& c : cases) {
        const QString page = QString::fromUtf8(c.page);
        // -w prints the path of the page instead of showing it, and -L sets the language for this
        // call.
        const Outcome found = run(QStringLiteral("man"), {QStringLiteral("-w"), QStringLiteral("-L"), QString::fromUtf8(c.language), page}, env);
        ASSERT_EQ(found.exitCode, 0) << c.language << " " << c.page << ": " << qPrintable(found.out);
        EXPECT_EQ(found.out.trimmed().toStdString(), in(QString::fromUtf8(c.installedAs)).toStdString()) << c.language;

        // Unpacks to the output and leaves the file as it is. This is the page's source, so the
        // heading still carries its .SH.
        const Outcome text = run(QStringLiteral("gzip"), {QStringLiteral("-dc"), in(QString::fromUtf8(c.installedAs))});
        ASSERT_EQ(text.exitCode, 0) << c.installedAs << ": " << qPrintable(text.out);
        EXPECT_TRUE(text.out.split(QLatin1Char('\n')).contains(QString::fromUtf8(c.nameHeading))) << c.installedAs;
    }
}

// Started from the unpacked tree with a home of its own, and no installed
// data on the search path: whatever it finds, it finds beside itself.
TEST_F(Unpacked, StartsOffscreenOnTheSampleList)
{
    struct Case {
        const char* name;
        bool listOnCommandLine;
        bool copiedToDataFolder;
    };
    const Case cases[] = {
        {"sample list on the command line", true, false},
        {"first start without a list", false, true},
    };
    // Both cases read the same list: one is given its path, the other has to find it from the
    // program's own place.
    const QString sample = in(QStringLiteral("usr/share/keyhoards/keyhoard.ini"));
    for (const Case& c : cases) {
        // A new home for each case, so that nothing an earlier start left behind spoils the "first
        // start".
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KEYHOARDS_EXIT_AFTER_PAINT"), QStringLiteral("1"));
        // A German desktop: the title below is the German one.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            env.remove(QString::fromLatin1(name));
        // LANG counts only when the variables removed above are unset, since they take precedence
        // over it.
        env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        env.insert(QStringLiteral("HOME"), home.path());
        // Without it the data folder falls back to .local/share below HOME, which is where the
        // copy is looked for at the end.
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        // Set, not removed: when it is unset, the standard default names the system's share
        // folders, where an installed copy could be found.
        env.insert(QStringLiteral("XDG_DATA_DIRS"), home.filePath(QStringLiteral("no-such-folder")));
        const QStringList args = c.listOnCommandLine ? QStringList{sample} : QStringList{};
        const Outcome r = run(in(QStringLiteral("usr/bin/keyhoards")), args, env);
        EXPECT_EQ(r.exitCode, 0) << c.name << ": " << qPrintable(r.out);
        EXPECT_TRUE(r.out.contains(QStringLiteral("title: Serien-Nummern (Meine Lizenzen)\n"))) << c.name << ": " << qPrintable(r.out);
        EXPECT_TRUE(r.out.contains(QStringLiteral("tabs: Alle|Büro|Grafik & Foto|Spiele\n"))) << c.name << ": " << qPrintable(r.out);
        // The records of the first group, "Büro", below the header.
        int firstGroup = 0;
        // Counts the lines whose second field is "1": "x;1;y" adds one, "x;2;y" nothing. value(1)
        // is empty for a line without a semicolon, such as the one after the last line break, so
        // it adds nothing.
        for (const QByteArray& line : readAll(in(QStringLiteral("usr/share/keyhoards/keylist.txt"))).split('\n'))
            firstGroup += line.split(';').value(1) == "1";
        // The line break closes the number; without it "rows: 3" would also be found in "rows:
        // 30".
        EXPECT_TRUE(r.out.contains(QStringLiteral("rows: %1\n").arg(firstGroup))) << c.name << ": " << qPrintable(r.out);

        const QString copied = home.filePath(QStringLiteral(".local/share/keyhoards/keyhoard.ini"));
        // Checked both ways: a list named on the command line must leave no copy in the data
        // folder.
        EXPECT_EQ(QFileInfo::exists(copied), c.copiedToDataFolder) << c.name;
        if (c.copiedToDataFolder) {
            EXPECT_EQ(readAll(copied), readAll(sample)) << c.name;
        }
    }
}
