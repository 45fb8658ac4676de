#include "ShellOpen.h"

// Placeholder until the launcher is built.
QStringList SplitCommandLine(const QString&) { return {}; }
bool ShellOpen(QWidget*, const QString&, const QString&) { return false; }
