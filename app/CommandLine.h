#pragma once
// keyhoards' command line: one optional list file, help and version.

#include <QString>
#include <string>

#include "appkit/DataPaths.h"

// The German help: how to call the program, what the list file argument does,
// and where a keyhoards in programFolder looks for its list and copies the
// sample from (with the folders that env gives).
std::string KeyhoardsHelp(const QString& programFolder, const DataEnvironment& env);

// The program's version, as the package and the About box give it.
std::string KeyhoardsVersion();
