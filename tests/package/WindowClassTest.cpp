// The programs' windows as an X11 desktop sees them: the window class that the
// menu entry's StartupWMClass names, so that docks group the window with the
// entry, and the keyhoards icon; and the main window's frame, as a window
// manager draws it, on the screen at large fonts. Runs the built programs on a
// virtual X server; skipped where Xvfb, openbox or the X tools are missing.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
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
    static inline QProcess* windowManager = nullptr;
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
                                              QStringLiteral("0"), QStringLiteral("1280x720x24"), QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp")});
        if (server->waitForReadyRead(20000))
            display = QLatin1Char(':') + QString::fromLatin1(server->readLine().trimmed());
    }

    // A window manager frames the windows from now on: empty once it runs,
    // else why not. Once it runs, the root window names it (_NET_SUPPORTING_WM_CHECK).
    static QString startWindowManager()
    {
        if (windowManager)
            return {};
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
            return QStringLiteral("openbox is not installed");
        windowManager = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        windowManager->setProcessEnvironment(env);
        windowManager->setProcessChannelMode(QProcess::MergedChannels);
        windowManager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QString root;
        for (int tries = 0; tries < 300; ++tries) {
            root = runX(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, display);
            if (root.contains(QStringLiteral("window id")))
                return {};
            if (windowManager->state() == QProcess::NotRunning)
                break;
            QThread::msleep(100);
        }
        return QStringLiteral("openbox did not start (%1): %2; the root window says: %3")
            .arg(windowManager->state() == QProcess::NotRunning ? QStringLiteral("ended") : QStringLiteral("still running"),
                 QString::fromLocal8Bit(windowManager->readAll()), root);
    }

    // The environment of a program started on the server.
    static QProcessEnvironment programEnvironment()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Under the sanitizer build: libxkbcommon-x11, which the X11 platform
        // loads, reads past a string's end under the strict strndup check.
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("strict_string_checks=0:detect_leaks=0"));
        return env;
    }
    static void TearDownTestSuite()
    {
        if (windowManager) {
            windowManager->terminate();
            windowManager->waitForFinished(5000);
            delete windowManager;
            windowManager = nullptr;
        }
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

    // The id of the top-level window whose title is `title`, waiting for it to
    // map: up to a minute, for a sanitizer build started on a loaded machine.
    static QString windowWithTitle(const QString& title)
    {
        const QRegularExpression line(QStringLiteral("^\\s*(0x[0-9a-f]+) \"%1\": \\(").arg(QRegularExpression::escape(title)),
                                      QRegularExpression::MultilineOption);
        for (int tries = 0; tries < 600; ++tries) {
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
        QProcessEnvironment env = programEnvironment();
        // A German desktop: the titles above are the German ones.
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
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

namespace {

// Where a window's frame lies on the screen: the client's place and size as
// the server has them, grown by the frame the window manager announces
// (_NET_FRAME_EXTENTS: left, right, top, bottom). Empty until both are known.
QRect FrameOnScreen(const QString& id, const QString& display)
{
    const QString info = runX(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, display);
    const auto number = [&info](const char* label) {
        const QRegularExpression line(QStringLiteral("%1:\\s+(-?\\d+)").arg(QRegularExpression::escape(QString::fromLatin1(label))));
        const auto match = line.match(info);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    const QRegularExpression extents(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
    const auto frame = extents.match(runX(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}, display));
    if (!frame.hasMatch() || number("Width") <= 0)
        return {};
    const int left = frame.captured(1).toInt(), right = frame.captured(2).toInt();
    const int top = frame.captured(3).toInt(), bottom = frame.captured(4).toInt();
    return QRect(number("Absolute upper-left X") - left, number("Absolute upper-left Y") - top,
                 number("Width") + left + right, number("Height") + top + bottom);
}

} // namespace

// At a font DPI of 144 the toolkit scales every window by 1.5, and the main
// window's designed 480 pixels of height become the whole height of a
// 1280x720 screen before the frame is added. As a window manager frames it,
// the whole frame stays on the screen, in either language.
TEST_F(OnXServer, MainWindowsFrameStaysOnTheScreenAtLargeFonts)
{
    const QString noWindowManager = startWindowManager();
    if (!noWindowManager.isEmpty())
        GTEST_SKIP() << noWindowManager.toStdString();
    // A pixel each side for rounding at a scale of 1.5.
    const QRect screen = QRect(0, 0, 1280, 720).adjusted(-1, -1, 1, 1);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile::copy(QStringLiteral(SAMPLE_LIST_FOLDER "/keyhoard.ini"), dir.filePath(QStringLiteral("keyhoard.ini")));
    QFile::copy(QStringLiteral(SAMPLE_LIST_FOLDER "/keylist.txt"), dir.filePath(QStringLiteral("keylist.txt")));
    const struct {
        const char* language;
        const char* title;
    } cases[] = {{"de", "Serien-Nummern (Meine Lizenzen)"}, {"en", "Serial Numbers (Meine Lizenzen)"}};
    for (const auto& c : cases) {
        QProcess program;
        QProcessEnvironment env = programEnvironment();
        env.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(c.language));
        env.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("144"));
        // No window place remembered from another run.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("settings-%1").arg(QString::fromLatin1(c.language))));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(KEYHOARDS_PROGRAM), {dir.filePath(QStringLiteral("keyhoard.ini"))});
        ASSERT_TRUE(program.waitForStarted(10000));

        const QString id = windowWithTitle(QString::fromUtf8(c.title));
        // The window manager frames the window after it is mapped, and the
        // window answers the frame once it has painted: wait for it to settle.
        QRect frame;
        for (int tries = 0; tries < 200; ++tries) {
            frame = id.isEmpty() ? QRect() : FrameOnScreen(id, display);
            if (frame.isValid() && screen.contains(frame))
                break;
            QThread::msleep(100);
        }
        program.kill();
        program.waitForFinished(5000);
        ASSERT_FALSE(id.isEmpty()) << c.language << ": no window \"" << c.title << "\"; its output:\n"
                                   << QString::fromUtf8(program.readAll()).toStdString();
        ASSERT_TRUE(frame.isValid()) << c.language << ": the window manager gave no frame";
        EXPECT_TRUE(screen.contains(frame)) << c.language << ": frame at " << frame.x() << "," << frame.y() << " of "
                                            << frame.width() << "x" << frame.height() << ", beyond the screen of 1280x720";
        // Still the window of a large font: only as much smaller as the screen asks.
        EXPECT_GE(frame.width(), 1080) << c.language;
        EXPECT_GE(frame.height(), 700) << c.language;
    }
}
