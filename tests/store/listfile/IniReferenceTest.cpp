// Every read recorded from the Windows profile functions in reference/expected.tsv
// must come out of IniFile the same, byte for byte.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "store/listfile/IniFile.h"

namespace {

// Replays a recorded table of profile reads against IniFile, one test per table line. LoadRows
// splits each line at its tabs and decodes the hexadecimal fields into a Row; AllRows keeps the
// result for the parameter list and for the test that the table is there. Each row then loads its
// own ini file from the reference folder and compares one ReadString result.
struct Row {
    std::string file;
    int line = 0;
    std::string section, key, def, value;
};

std::string Unhex(const std::string& hex)
{
    std::string out;
    // Two digits make one byte, so "41FC" gives 'A' and 0xFC. An empty field gives an empty
    // string, and a single digit left at the end is ignored.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        // The piece after the last tab is a field too: "a\t\tb" gives three fields, the middle one
        // empty.
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

std::vector<Row> LoadRows()
{
    std::vector<Row> rows;
    std::ifstream in(std::string(KH_INI_REFERENCE_DIR) + "/expected.tsv", std::ios::binary);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so the number is the true line in the table.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        auto f = SplitTabs(line);
        // Makes f[1] to f[4] valid when a line has fewer fields; the added ones are empty.
        f.resize(5);
        rows.push_back(Row{f[0], number, Unhex(f[1]), Unhex(f[2]), Unhex(f[3]), Unhex(f[4])});
    }
    return rows;
}

const std::vector<Row>& AllRows()
{
    // Loaded on the first call and shared afterwards.
    static const std::vector<Row> rows = LoadRows();
    return rows;
}

std::string Visible(const std::string& s)
{
    std::ostringstream out;
    out << '"';
    // As plain char, a byte such as 0xFC could be negative and print as a long run of f digits.
    for (unsigned char c : s) {
        if (c < 32 || c >= 127)
            out << "\\x" << std::hex << int(c) << std::dec;
        else
            out << c;
    }
    out << '"';
    return out.str();
}

class IniReference : public ::testing::TestWithParam<Row> {};

TEST_P(IniReference, ReadsLikeTheProfileFunctions)
{
    const Row& r = GetParam();
    const IniFile ini = IniFile::Load(std::string(KH_INI_REFERENCE_DIR) + "/" + r.file);
    const std::string got = ini.ReadString(r.section, r.key, r.def);
    EXPECT_EQ(got, r.value) << r.file << " (expected.tsv line " << r.line << "): [" << Visible(r.section) << "] "
                            << Visible(r.key) << " default " << Visible(r.def) << " gave " << Visible(got)
                            << ", expected " << Visible(r.value);
}

std::string RowName(const ::testing::TestParamInfo<Row>& info)
{
    std::string name = info.param.file + "_line" + std::to_string(info.param.line);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(ExpectedTsv, IniReference, ::testing::ValuesIn(AllRows()), RowName);

TEST(IniReferenceTable, IsPresent)
{
    // Without this, a missing table would make the suite pass with no rows.
    ASSERT_FALSE(AllRows().empty()) << "no rows read from " << KH_INI_REFERENCE_DIR "/expected.tsv";
}

} // namespace
