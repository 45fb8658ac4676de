#include "store/listfile/ListSettings.h"

#include "store/base/Errors.h"
#include "store/files/FileIO.h"
#include "store/listfile/IniFile.h"
#include "store/base/Text.h"


namespace {

std::vector<std::string> GroupNamesOf(const IniFile& ini)
{
    std::vector<std::string> names;
    for (int n = 1;; ++n) {
        std::string name = ini.ReadString("Gruppen", IntToStr(n), "*");
        if (name == "*")
            break;
        names.push_back(std::move(name));
    }
    return names;
}

StartCommand StartCommandOf(const IniFile& ini, int32_t group)
{
    const std::string section = "Start" + IntToStr(group);
    return StartCommand{ini.ReadString(section, "Programm", ""), ini.ReadString(section, "Parameter", "")};
}

// The whole list file text; raises before anything is written anywhere, so a
// typo or a pasted line break never leaves a half-written list behind.
std::string ListFileText(const NewListSettings& newList)
{
    std::vector<int32_t> widths;
    widths.reserve(newList.WidthTexts.size());
    for (const std::string& text : newList.WidthTexts)
        widths.push_back(StrToInt(text));
    const ListSettings& settings = newList.Settings;

    IniWriter w;
    for (size_t i = 0; i < settings.GroupNames.size(); ++i)
        w.Write("Gruppen", IntToStr(static_cast<int64_t>(i) + 1), settings.GroupNames[i]);
    w.Write("Spalten", "Key", "4");
    w.Write("Spalten", "1", "1");
    for (size_t i = 0; i < widths.size(); ++i)
        w.Write("Spalten", IntToStr(static_cast<int64_t>(i) + 2), IntToStr(widths[i]));
    w.Write("Optionen", "Doppelklick", IntToStr(NumberOf(settings.DoubleClick)));
    w.Write("Optionen", "Titel", settings.Title);
    w.Write("Datei", "1", "");
    return w.Text();
}

} // namespace

ListSettings ReadListSettings(const std::string& path)
{
    const IniFile ini = IniFile::Load(path);
    ListSettings s;
    s.GroupNames = GroupNamesOf(ini);
    s.KeyColumn = ColumnAt(ini.ReadInteger("Spalten", "Key", 1) - 1);
    for (int n = 1;; ++n) {
        int32_t width = ini.ReadInteger("Spalten", IntToStr(n), 0);
        if (width == 0)
            break;
        s.ColumnWidths.push_back(width);
    }
    s.DoubleClick = DoubleClickOfNumber(ini.ReadInteger("Optionen", "Doppelklick", NumberOf(DoubleClickAction::OutputWindow)));
    for (size_t group = 0; group <= s.GroupNames.size(); ++group)
        s.StartCommands.push_back(StartCommandOf(ini, static_cast<int32_t>(group)));
    s.BlockSeparator = TypingOptionsOf(ini).Separator;

    const std::string folder = khio::FolderOf(path);
    if (auto title = ini.Value("Optionen", "Titel"))
        s.Title = *title;
    else
        s.Title = path.substr(folder.size());

    const std::string keyFile = ini.ReadString("Datei", "1", "");
    if (Trim(keyFile).empty())
        s.KeyFileName = folder + "keylist.txt";
    else if (keyFile.front() == '/')
        s.KeyFileName = keyFile;
    else
        // Relative to the list, not to whatever folder the process is in now,
        // so a list folder can be moved or opened from anywhere.
        s.KeyFileName = folder + keyFile;
    return s;
}

std::vector<std::string> ReadGroupNames(const std::string& path)
{
    return GroupNamesOf(IniFile::Load(path));
}

StartCommand ReadStartCommand(const std::string& path, int32_t group)
{
    return StartCommandOf(IniFile::Load(path), group);
}

void CheckListSettings(const NewListSettings& settings)
{
    ListFileText(settings);
}

void WriteListSettings(const std::string& path, const NewListSettings& settings)
{
    ReplaceListFile(path, ListFileText(settings));
}

void ReplaceListFile(const std::string& path, std::string_view text)
{
    try {
        // ReplaceFile refuses a file the user may not write before it writes
        // anything, so a write-protected list file stays protected.
        khio::ReplaceFileNewPrivate(path, text);
    } catch (const FileError&) {
        throw WriteError(path);
    }
}
