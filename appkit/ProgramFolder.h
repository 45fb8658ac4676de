#pragma once
// The folder of the program file, where the default list "keyhoard.ini" and
// the suggestion files lie.

#include <QString>

// The program folder, without a trailing separator.
QString ProgramFolder();
// Test seam: makes ProgramFolder() give `folder`; an empty text restores the
// real program folder.
void SetProgramFolder(const QString& folder);
