#pragma once
// The conversion itself, kept apart from the window so that it can be driven
// without one. Key files are Windows-1252: everything here works on bytes and
// never decodes the lines.

#include <QByteArray>
#include <QString>

#include <exception>

// A failure that ends one conversion; its text is German and meant for the user.
class RowstampError final : public std::exception {
public:
    explicit RowstampError(QString text);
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

// The backup name of a key file: the key list's own rule, its extension (from
// the last "." of the file name on) replaced by ".old", or ".old" appended.
QString BackupName(const QString& keyFile);

// Converts the key file at `keyFile` (taken as it stands, no trimming) in place
// under the key file's lock and leaves its previous content in the backup.
// Does nothing when no file of that name exists. Throws RowstampError; the key
// file then still holds its previous content.
void ConvertKeyFile(const QString& keyFile);
