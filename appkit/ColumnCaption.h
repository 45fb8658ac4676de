#pragma once
// The key file's caption line is file format and stays German in every
// language; the table shows the program's own captions in the user's language.

#include <QString>
#include <string_view>

// A caption of the key file (Windows-1252) as the table's header shows it:
// the program's own captions ("id", "Gruppe", "Hersteller", "Programm",
// "Schlüssel", "Bemerkung") translated, a caption the user wrote as it stands.
QString ColumnCaptionShown(std::string_view caption);
