/*
 * Judges a path in stages, each with its own error: a folder, then a missing file, then content
 * that is no list text. The content test refuses on one binary byte, accepts on one parsed
 * section, and only then asks whether each line is blank or a comment.
 */
#include "store/listfile/ListFileCheck.h"

#include <algorithm>
#include <cerrno>

#include "store/base/Errors.h"
#include "store/files/FileIO.h"
#include "store/listfile/IniFile.h"

namespace {

bool IsBinaryByte(unsigned char c)
{
    // Bytes from 0x80 up pass, so accented letters do not make a text binary.
    return c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r' && c != 0x1A;
}

// A line that says nothing to a reader: blanks only, or a comment.
bool SaysNothing(std::string_view line)
{
    const size_t first = line.find_first_not_of(" \t\v\f\x1A");
    return first == std::string_view::npos || line[first] == ';' || line[first] == '#';
}

} // namespace

bool IsListFileText(std::string_view text)
{
    if (std::any_of(text.begin(), text.end(), [](char c) { return IsBinaryByte(static_cast<unsigned char>(c)); }))
        return false;
    if (!IniFile::Parse(text).Outline().empty())
        return true;
    bool silent = true;
    // An empty text passes too: silent starts true, and an empty line counts as blank.
    khio::ForEachLine(text, [&](std::string_view line) { silent = silent && SaysNothing(line); });
    return silent;
}

void RequireListFile(const std::string& path)
{
    if (khio::FolderExists(path))
        throw AppError(Message{MessageCode::FolderNotListFile, {FileName(path)}});
    if (!khio::FileExists(path))
        throw FileError::FromErrno(ENOENT, path);
    if (!IsListFileText(khio::ReadFile(path)))
        throw AppError(Message{MessageCode::NotListFile, {FileName(path)}});
}
