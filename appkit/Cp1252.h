#pragma once
// The one bridge between the store's Windows-1252 bytes and QString; Qt Core only,
// so the programs' start and the command line use it before any window exists.

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

// Decodes Windows-1252 bytes; the five bytes the code page leaves undefined map
// to the control characters of the same code, so every byte value round-trips.
QString FromCp1252(std::string_view bytes);

// Encodes to Windows-1252; only characters for which CanEncodeCp1252 holds
// survive unchanged (others become '?', which the edit fields never let in).
std::string ToCp1252(const QString& text);

// Whether every character of text has a Windows-1252 byte.
bool CanEncodeCp1252(const QString& text);

// File paths go through the file system's own encoding, not the key file's.
// Bytes that encoding cannot decode (a Latin-1 name under a UTF-8 locale) are
// kept as the lone surrogates U+DC80..U+DCFF, so ToPath(FromPath(p)) == p for
// every path; only the store's byte paths reach such a file, not QFile.
QString FromPath(const std::string& path);
std::string ToPath(const QString& path);

// The command-line arguments after the program's own name, decoded as paths
// (FromPath) from the raw bytes, so a name that is no valid text still opens.
QStringList ArgumentsAsPaths(int argc, const char* const argv[]);

// The first character of text that Windows-1252 cannot hold, or an empty text.
QString FirstCharOutsideCp1252(const QString& text);
