#pragma once
// A fresh folder per test and byte-exact file helpers.

#include <gtest/gtest.h>

#include "tests/support/Unprivileged.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace testfiles {

namespace fs = std::filesystem;

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// Runs body where file permissions bind: directly for an ordinary user, and
// under root in a forked child that has become an ordinary user owning
// `folder`; the child's failures then fail this test with their messages.
template <class F>
void WithPermissionsInForce(const std::string& folder, F&& body)
{
    if (khtest::PermissionsApply()) {
        body();
        return;
    }
    const khtest::ChildOutcome child = khtest::RunAsUnprivilegedChild({folder}, [&] {
        body();
        return !::testing::Test::HasFailure();
    });
    if (!child.passed)
        ADD_FAILURE() << "as an ordinary user:\n" << child.output;
}

class TempDir {
public:
    TempDir()
    {
        static std::atomic<int> counter{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = fs::temp_directory_path() /
                ("khstore-" + std::to_string(::getpid()) + "-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ec;
        // Folders made read-only by a test must be writable again to be removed.
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec))
                ::chmod(it->path().c_str(), 0755);
        ::chmod(path_.c_str(), 0755);
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Path() const { return path_.string(); }

    // Names of everything in the folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path path_;
};

// A fixture that cannot be written ends the test: the exception reaches the
// test body, which an ASSERT inside this helper would not.
inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out.good())
        throw std::runtime_error("cannot write fixture " + path);
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool Exists(const std::string& path) { return fs::exists(path); }

// A file error's text begins with the toolkit's words ("Datei nicht gefunden",
// "Dateizugriff verweigert", "E/A-Fehler <n>"), then says more and names the file.
inline ::testing::AssertionResult IsFileErrorText(const std::string& text, const std::string& start)
{
    if (text.rfind(start + ":", 0) == 0 || text.rfind(start + " (", 0) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" does not begin with \"" << start << "\"";
}

// Makes every write that would grow a file beyond `bytes` fail with EFBIG while
// it lives. Unlike permissions this also holds for root, so write failures in
// the middle of a file can be tested anywhere.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

} // namespace testfiles
