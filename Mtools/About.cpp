#include "About.h"

// Placeholder until the About box is built.
std::optional<QString> VersionInfoText(const QString&) { return std::nullopt; }
void ShowVersionInfo(QWidget*) {}
