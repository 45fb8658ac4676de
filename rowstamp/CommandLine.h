#pragma once
// rowstamp's command line: no arguments of its own besides help and version.

#include <string>

// The help in the user's language: how to call the program and what its window does.
std::string RowstampHelp();

// The program's version, the same as keyhoards'.
std::string RowstampVersion();
