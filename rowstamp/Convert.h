#pragma once
// The conversion itself, kept apart from the window so that it can be driven
// without one. Key files are Windows-1252: everything here works on bytes and
// never decodes the lines.

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>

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

// What a conversion did.
struct ConversionResult {
    bool converted = false; // false: the user kept a file that looked converted already
    qsizetype lines = 0;    // lines of the converted file, its header line included
    QString backupName;     // where the previous content now is
};

// True when content's first line begins with "id;": the file has its id column already.
bool LooksConverted(const QByteArray& content);

// Converts the key file at `keyFile` (taken as it stands, no trimming; links
// followed) in place under the key file's lock and leaves its previous content
// in the backup. A file that looks converted already is converted again only
// when confirmAgain returns true. Throws RowstampError ("Datei nicht gefunden"
// when no file of that name exists); the key file then still holds its
// previous content.
ConversionResult ConvertKeyFile(const QString& keyFile, const std::function<bool()>& confirmAgain = {});

// The success message: the number of lines and the backup's name.
QString ConversionReport(const ConversionResult& result);

// The question asked before converting a file that looks converted already.
QString AlreadyConvertedQuestion(const QString& keyFile);
