/*
 * Builds the scratch data that the durability tests run on and reads it back as bytes. A test
 * makes a Folder, writes the text from MakeKeyFile into it, lets workers change it, then compares
 * the result of Read or splits it with Records. File content passes through in binary mode, so CR
 * LF and Windows-1252 bytes stay as they are. Failures to create, write or read throw
 * std::runtime_error.
 */
#include "DurabilityFiles.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace durability {

Folder::Folder()
{
    // mkdtemp overwrites the six X in place, so path_ can be taken from pattern only after the
    // call.
    std::string pattern = (std::filesystem::temp_directory_path() / "kh-durability-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp");
    path_ = pattern;
}

Folder::~Folder()
{
    // With an error_code, remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::set<std::string> Folder::Names() const
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.insert(entry.path().filename().string());
    return names;
}

std::string MakeKeyFile(int records, unsigned seed)
{
    static const char* const makers[] = {"Adobe", "Microsoft", "Corel", "M\xFC" "ller Soft", "\xC4rger GmbH",
                                         "avast", "Nero", "Zoner", "\xD6ko Data", "Borland", "Symantec"};
    static const char* const programs[] = {"Office", "Photo", "Studio", "Pr\xE4sentation", "Brenner", "Viewer"};
    // The sequence of mt19937 is fixed by the standard, so equal records and seed give equal
    // bytes.
    std::mt19937 rng(seed);
    std::string out = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";
    out.reserve(static_cast<size_t>(records) * 64 + 64);
    for (int id = 1; id <= records; ++id) {
        out += std::to_string(id) + ';' + std::to_string(1 + rng() % 5) + ';';
        out += makers[rng() % std::size(makers)];
        out += ';';
        out += programs[rng() % std::size(programs)];
        out += ';';
        for (int block = 0; block < 5; ++block) {
            if (block)
                out += '-';
            for (int i = 0; i < 5; ++i)
                out += "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"[rng() % 32];
        }
        // The last ';' leaves an empty seventh field, which Inspect in the two-window test checks
        // for.
        out += ";Nr. " + std::to_string(id) + ";\r\n";
    }
    return out;
}

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes the buffer, so a write that fails only then is still seen by the
    // check.
    f.close();
    if (!f)
        throw std::runtime_error("cannot write " + path);
}

std::string Read(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::vector<std::string>> Records(const std::string& bytes)
{
    std::vector<std::vector<std::string>> records;
    size_t pos = bytes.find('\n');
    // The search starts at the header's newline, so the header is skipped; a final newline adds no
    // empty record.
    while (pos != std::string::npos && pos + 1 < bytes.size()) {
        const size_t start = pos + 1;
        pos = bytes.find('\n', start);
        std::string line = bytes.substr(start, (pos == std::string::npos ? bytes.size() : pos) - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        size_t from = 0;
        // Six semicolons make seven fields: "1;0;A;B;C;;" ends in two empty ones.
        for (size_t semi; (semi = line.find(';', from)) != std::string::npos; from = semi + 1)
            fields.push_back(line.substr(from, semi - from));
        fields.push_back(line.substr(from));
        records.push_back(std::move(fields));
    }
    return records;
}

} // namespace durability
