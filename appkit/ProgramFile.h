#pragma once
// The path of the running program file, as the About box and the update
// command use it. Tests put a file of their own in its place, so that its
// version information and last-write time can be chosen.

#include <QString>

// Full path of the running program file, or the path set by SetProgramFilePath.
QString ProgramFilePath();

// Makes ProgramFilePath give path; an empty path restores the real one.
void SetProgramFilePath(const QString& path);
