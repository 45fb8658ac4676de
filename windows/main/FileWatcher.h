#pragma once
// Tells when another program changed, replaced, removed or re-created one of
// the open list's files. Editors, sync engines and keyhoards itself replace a
// file by renaming a new one over it, so the folder is watched as well as the
// file; where the kernel does not hear other machines' writes (network file
// systems) the files' stamps are looked at on a timer instead.

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <map>
#include <optional>

#include "store/files/FileStamp.h"

class FileWatcher final : public QObject {
    Q_OBJECT
public:
    explicit FileWatcher(QObject* parent = nullptr);

    // Watches `files` (absolute paths, a missing one included) instead of what
    // was watched before; what they hold now counts as known.
    void watch(const QStringList& files);
    // Watches nothing.
    void stop();
    // The files as they are now count as known, so a change this program just
    // made itself is not reported.
    void acceptCurrent();
    // Reports no change while `held` (a dialog is open); what happened meanwhile
    // is reported once it ends.
    void hold(bool held);

    // The watched files.
    QStringList files() const;
    // Whether a watched file lies where the stamps are looked at on a timer.
    bool polling() const { return pollTimer_.isActive(); }

    // Whether the file system of `path` (or of its nearest existing folder)
    // does not tell about other machines' writes: NFS, SMB/CIFS, FUSE mounts.
    static bool OnNetworkFileSystem(const QString& path);
    // Whether statfs's type number `type` names such a file system.
    static bool IsNetworkFileSystemType(long type);
    // Test seam: treats every file as lying on a network file system (and
    // listens to no kernel events) while `on`.
    static void SetAlwaysPollForTests(bool on);

    // How long after the first event of a burst the files are compared, and
    // how often they are on a network file system.
    static constexpr int kSettleMs = 200;
    static constexpr int kPollMs = 2000;

signals:
    // `file` (one of the watched paths) differs from what was last known: its
    // content, its place (replaced), or whether it exists at all.
    void changed(const QString& file);
    // Something in the folder of a watched file came, went or was renamed
    // (a sync engine's conflict copy, for one); after the changes of the same burst.
    void folderChanged();

private:
    void onEvent(bool folder);
    void compare();
    // Watches each file, its folder (or the nearest folder above that exists)
    // and the folder above that, so a re-created file or a renamed folder is seen too.
    void arm();
    // Forgets the files and pending changes; the kernel's watches stay.
    void forget();

    QFileSystemWatcher kernel_;
    QTimer settle_;
    QTimer pollTimer_;
    std::map<QString, std::optional<FileStamp>> known_;
    std::map<QString, uint64_t> armedInode_;   // the file's inode when its kernel watch began
    bool held_ = false;
    bool missedWhileHeld_ = false;
    bool folderEvent_ = false;   // the burst being settled touched a folder
};
