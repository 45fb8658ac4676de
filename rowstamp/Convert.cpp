#include "Convert.h"

#include "appkit/Cp1252.h"
#include "store/base/Errors.h"
#include "store/files/FileIO.h"
#include "store/files/FileLock.h"
#include "store/keyfile/KeyFile.h"
#include "appkit/ErrorText.h"
#include "store/base/Errors.h"
#include "store/files/FileIO.h"
#include "store/files/FileLock.h"
#include "store/keyfile/KeyFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <utility>

RowstampError::RowstampError(QString text) : text_(std::move(text)), utf8_(text_.toUtf8()) {}

namespace {

const QByteArray kLineEnd("\r\n");

std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString FromNative(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The extension including its dot, empty when the file name has none.
QString Extension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > path.lastIndexOf(QLatin1Char('/')) ? path.mid(dot) : QString();
}

// Each of these would make the backup step destroy the only copy of the key
// file, so they are refused before anything is written.
void RefuseOwnBackup(const QString& keyFile, const struct stat& keyStat)
{
    const QString ext = Extension(keyFile);
    if (ext.compare(QStringLiteral(".old"), Qt::CaseInsensitive) == 0)
        throw RowstampError(
            QCoreApplication::translate("Convert", "Die Datei %1 hat bereits die Endung %2 und kann nicht umgestellt werden.")
                .arg(keyFile, ext));
    const QString backupName = BackupName(keyFile);
    struct stat backupStat {};
    if (::stat(Native(backupName).c_str(), &backupStat) == 0 && backupStat.st_dev == keyStat.st_dev
        && backupStat.st_ino == keyStat.st_ino)
        throw RowstampError(QCoreApplication::translate("Convert", "Die Datei %1 ist dieselbe Datei wie ihre "
                                                                   "Sicherung %2 und kann nicht umgestellt werden.")
                                .arg(keyFile, backupName));
}

// The user's words for a rewrite that stopped; the key file is unchanged.
QString RewriteFailureText(const khio::RewriteError& error, const QString& keyFile, const QString& backupName)
{
    switch (error.step()) {
    case khio::RewriteStep::RemoveOldBackup:
        return QCoreApplication::translate("Convert", "Die alte Sicherung %1 kann nicht gelöscht werden.").arg(backupName);
    case khio::RewriteStep::MakeBackup:
        return QCoreApplication::translate("Convert", "Die Sicherung %1 kann nicht angelegt werden.").arg(backupName);
    case khio::RewriteStep::MoveIntoPlace:
        return QCoreApplication::translate("Convert", "Die umgestellte Datei kann nicht als %1 gespeichert werden; "
                                                      "die Datei ist unverändert.")
            .arg(keyFile);
    case khio::RewriteStep::WriteTemp:
        break;
    }
    return ErrorText(error);
}

} // namespace

QByteArray ConvertKeyLines(const QByteArray& oldContent)
{
    QByteArray out;
    out.reserve(oldContent.size() + oldContent.size() / 8 + 16);
    out.append("id;");
    qsizetype lineNo = 0;
    qsizetype pos = 0;
    const qsizetype size = oldContent.size();
    // An empty file still gets its header line; after that only what is left
    // to read makes a line, so a final line end adds no empty record.
    do {
        qsizetype end = oldContent.indexOf('\n', pos);
        if (end < 0)
            end = size;
        if (lineNo > 0) {
            out.append(QByteArray::number(lineNo));
            out.append(';');
        }
        const char* from = oldContent.constData() + pos;
        const char* const stop = oldContent.constData() + end;
        while (from < stop) {
            const void* cr = std::memchr(from, '\r', static_cast<size_t>(stop - from));
            const char* upTo = cr ? static_cast<const char*>(cr) : stop;
            out.append(from, upTo - from);
            from = upTo + 1;
        }
        out.append(kLineEnd);
        ++lineNo;
        pos = end + 1;
    } while (pos < size);
    return out;
}

QString BackupName(const QString& keyFile)
{
    return FromNative(::BackupName(Native(keyFile), ".old"));
}

bool LooksConverted(const QByteArray& content)
{
    return content.startsWith("id;");
}

QString ConversionReport(const ConversionResult& result)
{
    return QCoreApplication::translate("Convert", "Die Datei wurde umgestellt: %1 Zeilen. Die vorige Fassung liegt in %2.")
        .arg(result.lines)
        .arg(result.backupName);
}

QString AlreadyConvertedQuestion(const QString& keyFile)
{
    return QCoreApplication::translate("Convert",
                                       "Die Datei %1 sieht schon umgestellt aus: ihre erste Zeile beginnt mit \"id;\". "
                                       "Noch einmal umgestellt, bekäme jede Zeile eine zweite Nummer. Trotzdem umstellen?")
        .arg(keyFile);
}

ConversionResult ConvertKeyFile(const QString& keyFile, const std::function<bool()>& confirmAgain)
{
    const std::string key = Native(keyFile);
    struct stat keyStat {};
    if (key.empty() || ::stat(key.c_str(), &keyStat) != 0)
        throw RowstampError(QCoreApplication::translate("Convert", "Datei nicht gefunden"));
    if (!S_ISREG(keyStat.st_mode))
        throw RowstampError(ErrorText(FileError::FromErrno(S_ISDIR(keyStat.st_mode) ? EISDIR : EACCES, key)));
    RefuseOwnBackup(keyFile, keyStat);

    const QString backupName = BackupName(keyFile);
    ConversionResult result;
    try {
        // Asked before the lock, so another window does not wait on the answer.
        bool asked = false;
        if (LooksConverted(QByteArray::fromStdString(khio::ReadFile(key).substr(0, 3)))) {
            if (!confirmAgain || !confirmAgain())
                return result;
            asked = true;
        }
        // The same lock the key manager's writers take, so that a window
        // appending to this list meanwhile neither loses its line nor gets it
        // left unnumbered.
        FileLock lock(key);
        khio::RemoveStaleTemps(lock.path());
        const std::string old = khio::ReadFile(lock.path());
        const QByteArray oldBytes = QByteArray::fromRawData(old.data(), qsizetype(old.size()));
        if (!asked && LooksConverted(oldBytes) && (!confirmAgain || !confirmAgain()))
            return result;
        const QByteArray converted = ConvertKeyLines(oldBytes);
        // The backup belongs to the real file, also when keyFile is a link to it.
        const std::string backup = ::BackupName(lock.path(), ".old");
        khio::ReplaceFile(lock.path(), std::string_view(converted.constData(), size_t(converted.size())), backup);
        result.converted = true;
        result.lines = converted.count('\n');
        result.backupName = FromNative(backup);
    } catch (const khio::RewriteError& error) {
        throw RowstampError(RewriteFailureText(error, keyFile, backupName));
    } catch (const AppError& error) {
        throw RowstampError(ErrorText(error));
    }
    return result;
}
