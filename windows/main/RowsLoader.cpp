#include "windows/main/RowsLoader.h"

#include <QSocketNotifier>

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

#include "store/files/ReadPieces.h"

namespace {

using PieceHookType = std::function<void(const std::atomic<bool>&)>;

PieceHookType& PieceHook()
{
    static PieceHookType hook;
    return hook;
}

// Raised on the reading thread to end a read that is no longer wanted.
struct ReadCancelled {};

} // namespace

void RowsLoader::SetPieceHookForTests(std::function<void(const std::atomic<bool>& ending)> hook)
{
    PieceHook() = std::move(hook);
}

RowsLoader::RowsLoader(QObject* parent) : QObject(parent)
{
    // An event counter, not a signal across threads: the reading thread
    // writes to it with a plain system call and knows nothing of Qt.
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    wake_ = new QSocketNotifier(wakeFd_, QSocketNotifier::Read, this);
    connect(wake_, &QSocketNotifier::activated, this, &RowsLoader::onWake);
}

RowsLoader::~RowsLoader()
{
    cancel();
    delete wake_;
    ::close(wakeFd_);
}

void RowsLoader::start(KeyListLoad&& load)
{
    cancel();
    load_ = std::make_unique<KeyListLoad>(std::move(load));
    stop_ = false;
    bytesRead_ = 0;
    fileBytes_ = khio::RegularFileSize(load_->State.KeyFileName);
    running_ = true;
    thread_ = std::thread([this, load = load_.get(), fd = wakeFd_] {
        RunKeyListLoad(*load, [this](size_t bytes) {
            bytesRead_.store(bytes, std::memory_order_relaxed);
            if (const auto& hook = PieceHook())
                hook(stop_);
            if (stop_.load())
                throw ReadCancelled{};
        });
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
    });
}

void RowsLoader::join()
{
    if (thread_.joinable())
        thread_.join();
    // A word the thread left is for this read only.
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(wakeFd_, &count, sizeof count);
}

void RowsLoader::cancel()
{
    if (!running_)
        return;
    stop_ = true;
    join();
    load_.reset();
    running_ = false;
}

KeyListLoad RowsLoader::wait()
{
    join();
    running_ = false;
    KeyListLoad done = std::move(*load_);
    load_.reset();
    return done;
}

void RowsLoader::onWake()
{
    uint64_t count = 0;
    if (::read(wakeFd_, &count, sizeof count) != sizeof count || !running_)
        return;
    // The thread has written its last word; joining it now takes no time.
    if (thread_.joinable())
        thread_.join();
    emit finished();
}
