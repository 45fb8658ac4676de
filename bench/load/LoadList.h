#pragma once
// Lists the load, memory and start benchmarks measure: a key file of generated
// records over several groups, with Windows-1252 umlauts in the fields, and a
// list file naming it.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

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

} // namespace loadbench
