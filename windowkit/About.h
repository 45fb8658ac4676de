#pragma once
// The About box, built from the version information inside a program file.

#include <QString>
#include <optional>

class QWidget;

// The three-line About text for the program file at path, or nothing when the
// file carries no version information.
std::optional<QString> VersionInfoText(const QString& programPath);

// Shows the About text of the running program in an information box; shows
// nothing when there is no version information.
void ShowVersionInfo(QWidget* parent);
