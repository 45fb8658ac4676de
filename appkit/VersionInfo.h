#pragma once
// The version information that the build places inside the keyhoards program
// file: an ELF section of its own holding "Name=Value" entries, each ended by
// a NUL byte, with the texts in UTF-8.

#include <QString>
#include <map>
#include <optional>

#include "VersionSection.h"


// The values of a file's version information by name ("FileVersion",
// "FileDescription", "LegalCopyright", ...).
using VersionValues = std::map<QString, QString>;

// Reads the version information of the program file at path; nothing when the
// file cannot be read, is no well-formed ELF file, or has no (or an empty)
// version section. Never reads outside the file, whatever its headers claim.
std::optional<VersionValues> ReadVersionInfo(const QString& path);

// Splits the raw bytes of a version section into its values; entries without
// '=' are skipped, a later entry of the same name wins.
VersionValues ParseVersionBlock(const QByteArray& block);
