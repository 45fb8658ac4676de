#pragma once
// What following an append costs at least: reading the appended bytes.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

// Reads the bytes from `start` to the end of `path` into `bytes`.
inline void ReadTail(const std::string& path, off_t start, std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const off_t end = ::lseek(fd, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(end - start));
    if (::pread(fd, bytes.data(), bytes.size(), start) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
}
