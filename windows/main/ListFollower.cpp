/*
 * Gathers change reports for a key file and a list file into flags, then announces them together.
 * The watcher's signals only set flags and call deliver(), which emits and clears them, or keeps
 * them and retries by timer while a modal or popup widget is open. follow() names the paths that
 * reports are matched against.
 */
#include "windows/main/ListFollower.h"

#include <QApplication>
#include <QWidget>
#include <utility>

#include "windows/main/FileWatcher.h"
#include "windowkit/Cp1252.h"

ListFollower::ListFollower(QObject* parent) : QObject(parent), watcher_(new FileWatcher(this))
{
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &ListFollower::deliver);
    connect(watcher_, &FileWatcher::changed, this, [this](const QString& file) {
        keyChanged_ = keyChanged_ || file == keyFile_;
        listChanged_ = listChanged_ || file == listFile_;
        deliver();
    });
    connect(watcher_, &FileWatcher::folderChanged, this, [this] {
        folderChanged_ = true;
        deliver();
    });
}

void ListFollower::follow(const std::string& keyFile, const std::string& listFile)
{
    keyFile_ = keyFile.empty() ? QString() : FromPath(keyFile);
    listFile_ = listFile.empty() ? QString() : FromPath(listFile);
    // News still waiting about the previous files must not be announced for the new ones.
    keyChanged_ = listChanged_ = folderChanged_ = false;
    retry_.stop();
    QStringList files;
    for (const QString& file : {keyFile_, listFile_})
        if (!file.isEmpty() && !files.contains(file))
            files << file;
    watcher_->watch(files);
}

void ListFollower::shown()
{
    watcher_->acceptCurrent();
    // folderChanged_ stays set, since accepting the two files' stamps says nothing about their
    // neighbours.
    keyChanged_ = listChanged_ = false;
}

void ListFollower::deliver()
{
    // A dialog over the window keeps what it shows until it closes (its
    // save is checked against the file then); a box that asks something too.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        retry_.start();
        return;
    }
    // Cleared before emitting, so flags set during a handler survive for the next delivery.
    const bool key = std::exchange(keyChanged_, false);
    const bool list = std::exchange(listChanged_, false);
    const bool folder = std::exchange(folderChanged_, false);
    if (key || list)
        emit filesChanged(key, list);
    if (folder || key || list)
        emit folderChanged();
}
