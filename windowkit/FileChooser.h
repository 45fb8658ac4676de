#pragma once
// The program's file choosers: the toolkit's own dialog, never the
// native one, with the file types listed by name alone.

#include <QString>
#include <QStringList>

class QWidget;

// File types of the list chooser of the main window.
QStringList OpenListTypes();
// File types of the new-list dialog's chooser.
QStringList NewListTypes();
// File types of the import file chooser.
QStringList ImportTypes();

// What a file chooser is for.
struct ChooserOptions {
    bool save = false;          // a name to write (no overwrite question), else one to read
    QStringList types;          // "Name (*.ext)", the first preselected
    QString defaultSuffix;      // added to a typed name without one
    QString objectName;         // for tests that look for the chooser
    QString title;
    QString folder;             // where it starts; empty: the toolkit's choice
};

// Shows a modal file chooser. A typed name of a file that does not exist is
// accepted too. Returns the chosen path with native separators, or an empty
// text when the user cancelled.
QString ChooseFile(QWidget* owner, const ChooserOptions& options);

// Shows a modal folder chooser with `title` as caption and as the label of
// the folder box, "OK" and "Abbrechen" as buttons, starting in `folder`.
// Returns the chosen folder with native separators, or an empty text.
QString ChooseFolder(QWidget* owner, const QString& title, const QString& folder);
