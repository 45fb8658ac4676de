#pragma once
// The pictures of the windows' commands, by name ("copy", "add", "sort",
// "window", "edit", "import", "open", "new", "type").

#include <QIcon>

// Registers the pictures of this library; the resource must be pulled in by
// hand from a static library.
void InitPictures();

// The picture called `name`; a null icon for an empty name.
QIcon Picture(const char* name);
