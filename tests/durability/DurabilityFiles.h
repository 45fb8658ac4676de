#pragma once
// Key files and folders for the tests that kill workers or run two at once.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace durability {

// A fresh folder under the system's temporary folder, removed again at the end.
class Folder {
public:
    Folder();
    ~Folder();
    std::string Path(const std::string& name) const { return (path_ / name).string(); }
    // Names of everything in the folder.
    std::set<std::string> Names() const;

private:
    std::filesystem::path path_;
};

// A key file of `records` records (header first, CR LF, Windows-1252 umlauts),
// ids 1..records, in shuffled manufacturer order so that a sort moves lines.
std::string MakeKeyFile(int records, unsigned seed = 7);

void Write(const std::string& path, const std::string& bytes);
std::string Read(const std::string& path);

// The record lines of a key file split at ";": fields[0] the id text.
std::vector<std::vector<std::string>> Records(const std::string& bytes);

} // namespace durability
