#pragma once
// Follows the open list's files for a window: tells it when another program
// changed the key file or the list file, or left a conflict copy beside them,
// but never while a modal dialog of the program is open, so nothing changes
// under the user's hands; what came meanwhile is told once it closes.

#include <QObject>
#include <QTimer>
#include <string>

class FileWatcher;

class ListFollower final : public QObject {
    Q_OBJECT
public:
    explicit ListFollower(QObject* parent = nullptr);

    // Follows `keyFile` and `listFile` instead of the files followed before.
    void follow(const std::string& keyFile, const std::string& listFile);
    // The files as they are now are what the window shows: a change that this
    // window just made or read is not told again.
    void shown();

    // The watcher, for tests.
    FileWatcher& watcher() { return *watcher_; }

    // How often a deferred change looks whether the modal dialog has closed.
    static constexpr int kRetryMs = 150;

signals:
    // Another program changed the files: the key file, the list file, or both.
    void filesChanged(bool keyFile, bool listFile);
    // Files came or went beside the list's files.
    void folderChanged();

private:
    void deliver();

    FileWatcher* watcher_ = nullptr;
    QTimer retry_;
    QString keyFile_;
    QString listFile_;
    bool keyChanged_ = false;
    bool listChanged_ = false;
    bool folderChanged_ = false;
};
