#pragma once
// The key file every benchmark measures on: a header and `records` record lines
// in three groups with made-up manufacturers, programs and 5x5 keys.

#include <random>
#include <string>

// How records are spread over the three groups.
enum class GroupSpread { Random, RoundRobin };

inline const std::string kBenchHeader = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n";

// Appends a key of five blocks of five characters, as product keys look.
inline void AppendRandomKey(std::string& text, std::mt19937& rng)
{
    const char* alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    for (int block = 0; block < 5; ++block) {
        if (block)
            text += '-';
        for (int c = 0; c < 5; ++c)
            text += alphabet[rng() % 32];
    }
}

// Key file text, the same for the same arguments in every run.
inline std::string MakeKeyFile(int records, GroupSpread spread)
{
    std::mt19937 rng(4711);
    std::string text = kBenchHeader;
    text.reserve(static_cast<size_t>(records) * 80);
    for (int id = 1; id <= records; ++id) {
        std::string key;
        AppendRandomKey(key, rng);
        const unsigned group = spread == GroupSpread::RoundRobin ? 1 + id % 3 : 1 + rng() % 3;
        text += std::to_string(id) + ";" + std::to_string(group) + ";Hersteller " + std::to_string(rng() % 50) +
                ";Programm " + std::to_string(rng() % 200) + ";" + key + ";Bemerkung " + std::to_string(rng() % 10) +
                ";\r\n";
    }
    return text;
}
