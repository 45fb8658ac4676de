#pragma once
// How the desktop knows the programs: the id of their menu entry, which docks
// and task bars use to group a window with it, and the keyhoards icon, which
// every window of both programs shows instead of a generic picture.

#include <QIcon>
#include <QString>

// The menu entries' ids (share/applications/<id>.desktop).
inline const QString kKeyhoardsDesktopId = QStringLiteral("de.keyhoards.keyhoards");
inline const QString kRowstampDesktopId = QStringLiteral("de.keyhoards.rowstamp");

// The keyhoards icon in every size the package installs, from the program's resources.
QIcon KeyhoardsIcon();

// Gives the running application the menu entry id and the keyhoards icon as
// the icon of every window; call it once the application object exists.
void ApplyDesktopIdentity(const QString& desktopEntryId);
