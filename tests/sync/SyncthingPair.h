#pragma once
// Two Syncthing instances with homes of their own that share one folder over
// loopback only: listen and GUI on 127.0.0.1, no discovery, relays, NAT, usage
// reporting, crash reporting or upgrades. Each is started as its own process
// and stopped by its id. Driven through the REST API with an API key set in
// the configuration.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

class SyncthingInstance {
public:
    SyncthingInstance(const QString& home, const QString& folder);
    ~SyncthingInstance();
    SyncthingInstance(const SyncthingInstance&) = delete;
    SyncthingInstance& operator=(const SyncthingInstance&) = delete;

    // Makes keys and certificate; false when syncthing cannot.
    bool Generate();
    // Writes the configuration that shares the folder with `other`.
    void Configure(const SyncthingInstance& other);
    bool Start();
    // Asks it to shut down, then ends the process by its id if it has not.
    void Stop();

    // A REST call; the body, or an empty array with ok false on failure.
    QByteArray Call(const char* method, const QString& path, bool* ok = nullptr) const;
    bool Connected(const QString& deviceId) const;

    const QString& DeviceId() const { return deviceId_; }
    const QString& Folder() const { return folder_; }
    std::string File(const char* name) const { return (folder_ + "/" + name).toStdString(); }

private:
    QString home_;
    QString folder_;
    QString deviceId_;
    int listenPort_ = 0;
    int guiPort_ = 0;
    QProcess process_;
};

// The whole syncthing program on PATH, or empty.
QString SyncthingProgram();

// Waits up to `seconds` for `done`, polling; whether it came true.
bool WaitFor(const std::function<bool()>& done, int seconds);

// Two instances in a fresh temporary folder, stopped when it goes.
struct SyncthingPair {
    QTemporaryDir dir;
    std::unique_ptr<SyncthingInstance> a;
    std::unique_ptr<SyncthingInstance> b;

    // Generates, configures and starts both and waits until they are connected;
    // false (with the reason in `why`) when that does not happen.
    bool Start(std::string& why);
    // Pauses the link on both sides and waits until it is down.
    bool Pause();
    bool Resume();
    // Asks both to scan the shared folder now.
    void Scan();
};
