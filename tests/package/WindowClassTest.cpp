// The programs' windows as an X11 desktop sees them: the window class that the
// menu entry's StartupWMClass names, so that docks group the window with the
// entry, and the keyhoards icon. Runs the built programs on a virtual X server;
// skipped where Xvfb or the X tools are missing.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Output of an X tool run directly (no shell) against the given display.
QString runX(const QString& tool, const QStringList& args, const QString& display)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(tool, args);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(2000);
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The value of `key` in a desktop entry.
QString entryValue(const QString& entryFile, const QString& key)
{
    QFile f(entryFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return {};
}

class OnXServer : public ::testing::Test {
protected:
    static inline QProcess* server = nullptr;
    static inline QString display;

    static void SetUpTestSuite()
    {
        for (const char* tool : {"Xvfb", "xwininfo", "xprop"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return;
        }
        // The server picks a free display itself and writes its number to stdout.
        server = new QProcess;
        server->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp")});
        if (server->waitForReadyRead(20000))
            display = QLatin1Char(':') + QString::fromLatin1(server->readLine().trimmed());
    }
    static void TearDownTestSuite()
    {
        if (server) {
            server->terminate();
            server->waitForFinished(5000);
            delete server;
            server = nullptr;
        }
        display.clear();
    }
    void SetUp() override
    {
        if (!server)
            GTEST_SKIP() << "Xvfb, xwininfo or xprop is not installed";
        ASSERT_FALSE(display.isEmpty()) << "Xvfb gave no display";
    }

    // The id of the top-level window whose title is `title`, waiting for it to map.
    static QString windowWithTitle(const QString& title)
    {
        const QRegularExpression line(QStringLiteral("^\\s*(0x[0-9a-f]+) \"%1\": \\(").arg(QRegularExpression::escape(title)),
                                      QRegularExpression::MultilineOption);
        for (int tries = 0; tries < 100; ++tries) {
            const auto match = line.match(runX(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}, display));
            if (match.hasMatch())
                return match.captured(1);
            QThread::msleep(100);
        }
        return {};
    }
};

} // namespace

TEST_F(OnXServer, WindowsCarryTheEntrysWindowClassAndTheIcon)
{
    struct Case {
        const char* program;
        const char* entry;
        QStringList args;
        const char* title;
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile::copy(QStringLiteral(SAMPLE_LIST_FOLDER "/keyhoard.ini"), dir.filePath(QStringLiteral("keyhoard.ini")));
    QFile::copy(QStringLiteral(SAMPLE_LIST_FOLDER "/keylist.txt"), dir.filePath(QStringLiteral("keylist.txt")));
    const Case cases[] = {
        {KEYHOARDS_PROGRAM, "de.keyhoards.keyhoards.desktop", {dir.filePath(QStringLiteral("keyhoard.ini"))},
         "Serien-Nummern (Meine Lizenzen)"},
        {ROWSTAMP_PROGRAM, "de.keyhoards.rowstamp.desktop", {}, "Form1"},
    };
    for (const Case& c : cases) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // A German desktop: the titles above are the German ones.
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
        // Under the sanitizer build: libxkbcommon-x11, which the X11 platform
        // loads, reads past a string's end under the strict strndup check.
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("strict_string_checks=0:detect_leaks=0"));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QString::fromUtf8(c.program), c.args);
        ASSERT_TRUE(program.waitForStarted(10000)) << c.program;

        const QString id = windowWithTitle(QString::fromUtf8(c.title));
        // What the server holds instead, for a failure to show.
        const QString windows = id.isEmpty() ? runX(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}, display)
                                             : QString();
        const QString windowClass = runX(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("WM_CLASS")}, display);
        const QString icon = runX(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("-notype"),
                                                            QStringLiteral("_NET_WM_ICON")}, display);
        program.kill();
        program.waitForFinished(5000);

        ASSERT_FALSE(id.isEmpty()) << c.program << ": no window \"" << c.title << "\" among\n"
                                   << windows.toStdString() << "\nits output:\n"
                                   << QString::fromUtf8(program.readAll()).toStdString();
        // WM_CLASS is the instance and the class; docks match StartupWMClass against the class.
        const QString wanted = entryValue(QStringLiteral(DESKTOP_ENTRY_FOLDER "/") + QString::fromUtf8(c.entry),
                                          QStringLiteral("StartupWMClass"));
        ASSERT_FALSE(wanted.isEmpty()) << c.entry << " has no StartupWMClass";
        EXPECT_TRUE(windowClass.trimmed().endsWith(QStringLiteral(", \"%1\"").arg(wanted)))
            << c.program << ": " << windowClass.toStdString() << " against " << wanted.toStdString();
        // The sizes the program carries, as far as the toolkit hands them to X11 (up to 128).
        for (int size : {16, 24, 32, 48, 64, 128})
            EXPECT_TRUE(icon.contains(QStringLiteral("Icon (%1 x %1)").arg(size))) << c.program << " " << size << ": "
                                                                                  << icon.left(200).toStdString();
    }
}
