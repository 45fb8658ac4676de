/*
 * Runs two real Syncthing processes on loopback and steers them over their REST interface, so that
 * a test can cut and restore the link between them. Each instance first generates its identity and
 * picks its ports; then each gets a configuration naming the other, and only after that do both
 * start. From then on requests go through one small HTTP client, and state changes are awaited by
 * polling with a deadline. The home directory, ports and device id an instance holds tie these
 * steps together, so their order matters.
 */
#include "SyncthingPair.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Written into each configuration and sent with each request; the two must match or the REST calls
// are refused.
const char* const kApiKey = "keyhoards-test-api-key";

// A port nobody listens on right now.
int FreePort()
{
    // Binding to port 0 lets the kernel choose an unused port, which getsockname then reads back.
    // A failure at any step gives 0, which Generate treats as an error.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// HTTP/1.0 on loopback: the answer's body when the status is 200.
QByteArray Http(int port, const char* method, const QString& path, bool* ok)
{
    *ok = false;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    // Limits each blocking send and receive, so an instance that accepts but never answers cannot
    // hang a polling loop.
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    QByteArray answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        // The path goes out as given, so callers pass it with its query already in URL form.
        // HTTP/1.0 without keep-alive makes the server close after its answer, which is what ends
        // the receive loop.
        const QByteArray request = QByteArray(method) + " " + path.toUtf8() + " HTTP/1.0\r\nHost: 127.0.0.1:"
                                   + QByteArray::number(port) + "\r\nX-API-Key: " + kApiKey
                                   + "\r\nContent-Length: 0\r\n\r\n";
        // MSG_NOSIGNAL turns a connection closed by the peer into an error return; SIGPIPE would
        // end the whole test process.
        if (::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL) == request.size()) {
            char buf[8192];
            ssize_t got;
            while ((got = ::recv(fd, buf, sizeof buf, 0)) > 0)
                answer.append(buf, static_cast<int>(got));
        }
    }
    ::close(fd);
    // In "HTTP/1.1 200 OK" the status occupies characters 9 to 11. An empty answer, from a failed
    // connect or send, has no blank line and ends here too.
    const int end = answer.indexOf("\r\n\r\n");
    if (end < 0 || !answer.startsWith("HTTP/1.") || answer.mid(9, 3) != "200")
        return {};
    *ok = true;
    return answer.mid(end + 4);
}

QProcessEnvironment QuietEnvironment(const QString& home)
{
    // Starts from the caller's environment, so PATH and the like survive, but moves HOME so that
    // the user's own Syncthing setup stays out of the test.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("STNOUPGRADE"), QStringLiteral("1"));
    env.insert(QStringLiteral("STNORESTART"), QStringLiteral("1"));
    env.insert(QStringLiteral("STNODEFAULTFOLDER"), QStringLiteral("1"));
    env.remove(QStringLiteral("all_proxy"));
    env.remove(QStringLiteral("http_proxy"));
    return env;
}

} // namespace

QString SyncthingProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("syncthing"));
}

bool WaitFor(const std::function<bool()>& done, int seconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * 1000) {
        if (done())
            return true;
        QThread::msleep(200);
    }
    // One last check, for a condition that came true during the final sleep. The limit is not
    // exact, since done() may itself take seconds when it makes requests.
    return done();
}

SyncthingInstance::SyncthingInstance(const QString& home, const QString& folder) : home_(home), folder_(folder)
{
    QDir().mkpath(home_);
    // The marker that tells Syncthing the folder is there (and not an unmounted disk).
    QDir().mkpath(folder_ + "/.stfolder");
    process_.setProcessEnvironment(QuietEnvironment(home_));
    process_.setStandardOutputFile(home_ + "/syncthing.log");
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

SyncthingInstance::~SyncthingInstance()
{
    Stop();
}

bool SyncthingInstance::Generate()
{
    // Two runs that each end by themselves: the first creates keys and a configuration in the home
    // directory, the second prints the device id derived from them.
    QProcess p;
    p.setProcessEnvironment(QuietEnvironment(home_));
    p.start(SyncthingProgram(), {QStringLiteral("generate"), "--home=" + home_, QStringLiteral("--no-default-folder")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return false;
    p.start(SyncthingProgram(), {"--home=" + home_, QStringLiteral("--device-id")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return false;
    deviceId_ = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    listenPort_ = FreePort();
    guiPort_ = FreePort();
    return !deviceId_.isEmpty() && listenPort_ > 0 && guiPort_ > 0;
}

void SyncthingInstance::Configure(const SyncthingInstance& other)
{
    // Both configurations list the same two devices under the same folder id, which is what makes
    // the folder shared. Discovery, relays and NAT are off, so the peers meet only through the
    // fixed address given here. With the watcher off and an hourly rescan, changes are noticed
    // when Scan asks for it, which lets a test decide the moment.
    const auto device = [](const SyncthingInstance& s) {
        return QStringLiteral("  <device id=\"%1\" name=\"%2\"><address>tcp://127.0.0.1:%3</address></device>\n")
            .arg(s.deviceId_, QDir(s.home_).dirName())
            .arg(s.listenPort_);
    };
    // Without maxConflicts a folder written here keeps no conflict copies at all.
    const QString config =
        QStringLiteral("<configuration version=\"36\">\n"
                       "  <folder id=\"keys\" label=\"keys\" path=\"%1\" type=\"sendreceive\" rescanIntervalS=\"3600\" "
                       "fsWatcherEnabled=\"false\">\n"
                       "    <device id=\"%2\"></device><device id=\"%3\"></device>\n"
                       "    <minDiskFree unit=\"%\">0</minDiskFree><maxConflicts>10</maxConflicts>\n"
                       "  </folder>\n")
            .arg(folder_, deviceId_, other.deviceId_)
        + device(*this) + device(other)
        + QStringLiteral("  <gui enabled=\"true\" tls=\"false\"><address>127.0.0.1:%1</address><apikey>%2</apikey></gui>\n"
                         "  <options>\n"
                         "    <listenAddress>tcp://127.0.0.1:%3</listenAddress>\n"
                         "    <globalAnnounceEnabled>false</globalAnnounceEnabled>\n"
                         "    <localAnnounceEnabled>false</localAnnounceEnabled>\n"
                         "    <relaysEnabled>false</relaysEnabled>\n"
                         "    <natEnabled>false</natEnabled>\n"
                         "    <urAccepted>-1</urAccepted>\n"
                         "    <autoUpgradeIntervalH>0</autoUpgradeIntervalH>\n"
                         "    <startBrowser>false</startBrowser>\n"
                         "    <crashReportingEnabled>false</crashReportingEnabled>\n"
                         "    <reconnectionIntervalS>1</reconnectionIntervalS>\n"
                         "    <minHomeDiskFree unit=\"%\">0</minHomeDiskFree>\n"
                         "  </options>\n"
                         "</configuration>\n")
              .arg(guiPort_)
              .arg(QString::fromLatin1(kApiKey))
              .arg(listenPort_);
    // Replaces the configuration Generate left behind, so this has to run after Generate and
    // before Start, as Syncthing reads the file when it starts.
    QFile file(home_ + "/config.xml");
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(config.toUtf8());
}

bool SyncthingInstance::Start()
{
    process_.start(SyncthingProgram(), {QStringLiteral("serve"), "--home=" + home_, QStringLiteral("--no-browser"),
                                        QStringLiteral("--no-restart"), QStringLiteral("--no-upgrade")});
    if (!process_.waitForStarted(10000))
        return false;
    // A started process is not yet serving; the first answered ping shows that the REST interface
    // is up.
    return WaitFor([&] {
        bool ok = false;
        Call("GET", QStringLiteral("/rest/system/ping"), &ok);
        return ok;
    }, 30);
}

void SyncthingInstance::Stop()
{
    // Makes a second call, or one on an instance that never started, do nothing; the destructor
    // relies on this.
    if (process_.state() == QProcess::NotRunning)
        return;
    Call("POST", QStringLiteral("/rest/system/shutdown"));
    if (!process_.waitForFinished(5000)) {
        // QProcess ends exactly the process it started, by its id.
        process_.kill();
        // Waits for the killed process to be gone before the QProcess can be destroyed.
        process_.waitForFinished(5000);
    }
}

QByteArray SyncthingInstance::Call(const char* method, const QString& path, bool* ok) const
{
    // Http writes through its pointer unconditionally, so a local stands in when the caller passes
    // none.
    bool done = false;
    QByteArray body = Http(guiPort_, method, path, &done);
    if (ok)
        *ok = done;
    return body;
}

bool SyncthingInstance::Connected(const QString& deviceId) const
{
    // A failed call or a missing key falls through the chain as an empty value and ends as false,
    // so false can also mean that no answer came.
    const QJsonObject all = QJsonDocument::fromJson(Call("GET", QStringLiteral("/rest/system/connections"))).object();
    return all.value(QStringLiteral("connections")).toObject().value(deviceId).toObject().value(QStringLiteral("connected")).toBool();
}

bool SyncthingPair::Start(std::string& why)
{
    if (!dir.isValid()) {
        why = "no temporary folder";
        return false;
    }
    // Home and shared folder are separate, so keys, configuration and log are not synchronised.
    // The last part of the home path, "a" or "b", becomes the device name.
    a = std::make_unique<SyncthingInstance>(dir.filePath("a"), dir.filePath("data-a"));
    b = std::make_unique<SyncthingInstance>(dir.filePath("b"), dir.filePath("data-b"));
    // Both must be generated before either is configured, because each configuration holds the ids
    // and listening ports of both.
    if (!a->Generate() || !b->Generate()) {
        why = "syncthing generate failed";
        return false;
    }
    a->Configure(*b);
    b->Configure(*a);
    if (!a->Start() || !b->Start()) {
        why = "syncthing did not answer on its GUI port";
        return false;
    }
    // Each side reports its own view of the link, so both have to agree.
    if (!WaitFor([&] { return a->Connected(b->DeviceId()) && b->Connected(a->DeviceId()); }, 30)) {
        why = "the two instances did not connect";
        return false;
    }
    return true;
}

bool SyncthingPair::Pause()
{
    // Returns only once both sides see the link down, so that edits made afterwards are truly made
    // apart.
    a->Call("POST", "/rest/system/pause?device=" + b->DeviceId());
    b->Call("POST", "/rest/system/pause?device=" + a->DeviceId());
    return WaitFor([&] { return !a->Connected(b->DeviceId()) && !b->Connected(a->DeviceId()); }, 20);
}

bool SyncthingPair::Resume()
{
    a->Call("POST", "/rest/system/resume?device=" + b->DeviceId());
    b->Call("POST", "/rest/system/resume?device=" + a->DeviceId());
    return WaitFor([&] { return a->Connected(b->DeviceId()) && b->Connected(a->DeviceId()); }, 30);
}

void SyncthingPair::Scan()
{
    // Needed after each change to the files, also while paused. It does not wait for the other
    // machine to receive anything; callers poll for that.
    a->Call("POST", QStringLiteral("/rest/db/scan?folder=keys"));
    b->Call("POST", QStringLiteral("/rest/db/scan?folder=keys"));
}
