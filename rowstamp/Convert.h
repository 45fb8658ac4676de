#pragma once
// The conversion itself, kept apart from the window so that it can be driven
// without one. Key files are Windows-1252: everything here works on bytes and
// never decodes the lines.

#include <QByteArray>
#include <QString>

#include <exception>

// A failure that ends one conversion; its text is German and meant for the user.
class ConvertError final : public std::exception {
public:
    explicit ConvertError(QString text);
    const QString& text() const noexcept { return text_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString text_;
    QByteArray utf8_;
};

// Puts "id;" in front of the first line and 1;, 2;, ... in front of the
// following ones; lines end at LF or CR LF, lone CRs are dropped, every written
// line ends with CR LF. An empty input yields the single line "id;".
QByteArray ConvertKeyLines(const QByteArray& oldContent);

// The backup name of a key file: its extension (from the last "." of the file
// name on) replaced by ".old", or ".old" appended when it has none.
QString BackupName(const QString& keyFile);

// Renames a file like std::rename: 0 on success.
using RenameFunction = int (*)(const char* from, const char* to);

// The file system's own rename, std::rename.
int SystemRename(const char* from, const char* to);

// Converts the key file at `keyFile` (taken as it stands, no trimming) in place
// and leaves its previous content in the backup. Does nothing when no file of
// that name exists. Throws ConvertError; the key file then still holds its
// previous content. `rename` lets a test make the renames fail.
void ConvertKeyFile(const QString& keyFile, RenameFunction rename = &SystemRename);
