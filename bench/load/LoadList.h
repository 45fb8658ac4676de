#pragma once
// Lists the load, memory and start benchmarks measure: a key file of generated
// records over several groups, with Windows-1252 umlauts in the fields, and a
// list file naming it.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "bench/common/GeneratedKeyFile.h"

namespace loadbench {

// Groups the generated records are spread over.
inline constexpr int kGroups = 7;

// Key file text of `records` records, the same in every run: about 90 bytes a
// record, like real lists.
inline std::string MakeKeyText(int records)
{
    static const char* const makers[] = {"M\xFCller Software", "Gr\xF6\xDF" "e & Partner", "B\xE4" "cker GmbH",
                                          "\xDC" "bersetzer AG", "Fa\xE7" "ade Ltd", "Stra\xDF" "enbau KG",
                                          "Microsoft", "Adobe", "J\xF6rg Hansen"};
    static const char* const programs[] = {"Office", "B\xFCro Plus", "Steuer \xC4nderung", "Fotostudio",
                                           "Karten f\xFCr Wanderer", "Schnitt", "Z\xE4hler"};
    static const char* const remarks[] = {"", "gekauft im M\xE4rz", "Lizenz f\xFCr 3 Ger\xE4te", "alt",
                                          "\xFC" "ber Firma", "Schl\xFCssel ersetzt"};
    std::mt19937 rng(4711);
    std::string text = kBenchHeader;
    text.reserve(static_cast<size_t>(records) * 96);
    for (int id = 1; id <= records; ++id) {
        text += std::to_string(id);
        text += ';';
        text += std::to_string(1 + rng() % kGroups);
        text += ';';
        text += makers[rng() % std::size(makers)];
        text += ';';
        text += programs[rng() % std::size(programs)];
        text += ' ';
        text += std::to_string(2000 + rng() % 26);
        text += ';';
        AppendRandomKey(text, rng);
        text += ';';
        text += remarks[rng() % std::size(remarks)];
        text += ";\r\n";
    }
    return text;
}

// Writes the key file and a list file beside it into dir; returns the list file's path.
inline std::string WriteList(const std::filesystem::path& dir, int records)
{
    std::filesystem::create_directories(dir);
    {
        std::ofstream keys(dir / "keylist.txt", std::ios::binary | std::ios::trunc);
        keys << MakeKeyText(records);
    }
    std::ofstream ini(dir / "keyhoard.ini", std::ios::binary | std::ios::trunc);
    ini << "[Gruppen]\r\n";
    for (int g = 1; g <= kGroups; ++g)
        ini << g << "=Gruppe " << g << "\r\n";
    ini << "[Spalten]\r\nKey=4\r\n1=40\r\n2=140\r\n3=170\r\n4=230\r\n5=200\r\n"
           "[Optionen]\r\nDoppelklick=1\r\nTitel=Bench\r\n[Datei]\r\n1=\r\n";
    return (dir / "keyhoard.ini").string();
}

// The lists one benchmark program measures, each written once into a folder
// of this process under the temporary folder and removed with it; 0 records
// is the bundled sample list, copied from `sampleFolder`.
class BenchLists {
public:
    explicit BenchLists(const std::string& name, std::filesystem::path sampleFolder = {})
        : dir_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))),
          sampleFolder_(std::move(sampleFolder))
    {
    }
    ~BenchLists()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    BenchLists(const BenchLists&) = delete;
    BenchLists& operator=(const BenchLists&) = delete;

    // The list file of `records` generated records, written on first use.
    const std::string& List(int records)
    {
        auto it = lists_.find(records);
        if (it != lists_.end())
            return it->second;
        const std::filesystem::path at = dir_ / std::to_string(records);
        std::string path;
        if (records == 0) {
            std::filesystem::create_directories(at);
            for (const char* name : {"keyhoard.ini", "keylist.txt", "Hersteller.txt", "Programm.txt"})
                std::filesystem::copy_file(sampleFolder_ / name, at / name,
                                           std::filesystem::copy_options::overwrite_existing);
            path = (at / "keyhoard.ini").string();
        } else {
            path = WriteList(at, records);
        }
        return lists_.emplace(records, path).first->second;
    }
    // The key file beside that list file.
    std::string KeyFile(int records)
    {
        return (std::filesystem::path(List(records)).parent_path() / "keylist.txt").string();
    }

private:
    std::filesystem::path dir_;
    std::filesystem::path sampleFolder_;
    std::map<int, std::string> lists_;
};

} // namespace loadbench
