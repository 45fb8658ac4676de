#pragma once
// A list on disk (list file and key file, Windows-1252, CR LF) in a temporary
// folder, opened in the real main window.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class MainWindow;
class NewListDialog;
class QWidget;

// List file of a list with the groups A and B and four columns after the id.
extern const QByteArray kListAB;
// The same layout without a section [Gruppen].
extern const QByteArray kListNoGroups;
// Key file with the records 1 to 10 (header names Hersteller, Programm, Schlüssel, Bemerkung).
extern const QByteArray kKeysTo10;

class ListFixture {
public:
    // Writes "liste.ini" and "keylist.txt" into a fresh folder and opens the list.
    ListFixture(const QByteArray& listBytes, const QByteArray& keyBytes);
    ~ListFixture();

    QString path(const QString& name) const { return dir_.filePath(name); }
    QString listPath() const { return path(QStringLiteral("liste.ini")); }
    QString keyPath() const { return path(QStringLiteral("keylist.txt")); }
    MainWindow* main() const { return main_.get(); }
    // A new-list dialog over the main window, made as its "Neu" command makes it.
    NewListDialog* newListDialog() const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<MainWindow> main_;
};

// Types text key by key into widget; characters beyond ASCII arrive as the
// text of a key event, as a keyboard layout or input method would send them.
void TypeText(QWidget* widget, const QString& text);

// Lets dialogs that closed with WA_DeleteOnClose actually go away.
void FlushDeletes();
