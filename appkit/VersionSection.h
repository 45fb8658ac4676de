#pragma once
// Name of the ELF section in which the build places the program's version
// information; shared by the program file that carries it and its reader.
#define KEYHOARDS_VERSION_SECTION ".keyhoards_version"
