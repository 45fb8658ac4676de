#pragma once
// Reads the rows of a tab on a thread of its own while the window answers
// input; the thread touches only the load it was given (plain store types),
// and the window takes the rows over on its own thread once it is told.

#include <QObject>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

#include "store/KeyList.h"

class QSocketNotifier;

class RowsLoader final : public QObject {
    Q_OBJECT
public:
    explicit RowsLoader(QObject* parent = nullptr);
    // Ends a read still running and waits for its thread.
    ~RowsLoader() override;

    // Starts reading `load`; a read running before is ended first.
    void start(KeyListLoad&& load);
    // Ends the read running: its thread is gone when this returns, and what it
    // read is dropped.
    void cancel();
    // Waits for the read running and hands over what it read.
    KeyListLoad wait();
    // Whether a read was started and not yet handed over or cancelled.
    bool running() const { return running_; }
    // The bytes read so far, and the key file's size when the read began.
    size_t bytesRead() const { return bytesRead_.load(std::memory_order_relaxed); }
    size_t fileBytes() const { return fileBytes_; }

    // Runs on the reading thread after each piece the read took in, told
    // whether the read is being ended: tests hold the reader there to see the
    // window before the rows come.
    static void SetPieceHookForTests(std::function<void(const std::atomic<bool>& ending)> hook);

signals:
    // The read has ended (done or failed); wait() hands over what it read.
    void finished();

private:
    void join();
    void onWake();

    std::thread thread_;
    std::unique_ptr<KeyListLoad> load_;
    std::atomic<bool> stop_{false};
    std::atomic<size_t> bytesRead_{0};
    size_t fileBytes_ = 0;
    bool running_ = false;
    int wakeFd_ = -1;   // the thread's word that it has ended, read by the notifier
    QSocketNotifier* wake_ = nullptr;
};
