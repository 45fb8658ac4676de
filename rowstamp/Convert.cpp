#include "Convert.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

ConvertError::ConvertError(QString text) : text_(std::move(text)), utf8_(text_.toUtf8()) {}

namespace {

const QByteArray kLineEnd("\r\n");

// The toolkit's wording for file errors, so that rowstamp speaks like the key
// manager does.
QString IoErrorText(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Datei nicht gefunden");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("Dateizugriff verweigert");
    default:
        return QStringLiteral("E/A-Fehler %1").arg(err);
    }
}

[[noreturn]] void ThrowIoError(int err)
{
    throw ConvertError(IoErrorText(err));
}

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// Where the file name starts: the folder part is never looked at for dots.
qsizetype FileNameStart(const QString& path)
{
    return path.lastIndexOf(QLatin1Char('/')) + 1;
}

// The extension including its dot, empty when the file name has none.
QString Extension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= FileNameStart(path) ? path.mid(dot) : QString();
}

QByteArray ReadWhole(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        ThrowIoError(errno);
    QByteArray content;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            ThrowIoError(err);
        }
        content.append(buffer, n);
    }
    ::close(fd);
    return content;
}

// A file of our own beside the key file; removed again unless released, so
// that a failed conversion leaves the folder as it found it.
class TempFile final {
public:
    explicit TempFile(const QString& keyFile)
    {
        path_ = Native(keyFile.left(FileNameStart(keyFile))) + "rowstamp-XXXXXX";
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (fd_ < 0)
            ThrowIoError(errno);
    }
    ~TempFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!released_)
            ::unlink(path_.constData());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const QByteArray& path() const { return path_; }

    // Writes everything and makes it durable before the key file is touched.
    void WriteAndClose(const QByteArray& content, mode_t mode)
    {
        const char* p = content.constData();
        qsizetype left = content.size();
        while (left > 0) {
            const ssize_t n = ::write(fd_, p, static_cast<size_t>(left));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                ThrowIoError(errno);
            }
            p += n;
            left -= n;
        }
        // The converted file keeps the access rights of the one it replaces;
        // failing that it is merely private, which loses nothing.
        (void)::fchmod(fd_, mode);
        if (::fsync(fd_) != 0 && errno != EINVAL)
            ThrowIoError(errno);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            ThrowIoError(errno);
    }

    void Release() { released_ = true; }

private:
    QByteArray path_;
    int fd_ = -1;
    bool released_ = false;
};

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
    const QString ext = Extension(keyFile);
    return keyFile.left(keyFile.size() - ext.size()) + QStringLiteral(".old");
}

int SystemRename(const char* from, const char* to)
{
    return std::rename(from, to);
}

void ConvertKeyFile(const QString& keyFile, RenameFunction rename)
{
    const QByteArray key = Native(keyFile);
    struct stat keyStat {};
    if (key.isEmpty() || ::stat(key.constData(), &keyStat) != 0 || !S_ISREG(keyStat.st_mode))
        return;

    // Each of these would make the backup step destroy the only copy of the
    // key file, so they are refused before anything is written.
    const QString ext = Extension(keyFile);
    if (ext.compare(QStringLiteral(".old"), Qt::CaseInsensitive) == 0)
        throw ConvertError(
            QStringLiteral("Die Datei %1 hat bereits die Endung %2 und kann nicht umgestellt werden.")
                .arg(keyFile, ext));
    const QString backupName = BackupName(keyFile);
    const QByteArray backup = Native(backupName);
    struct stat backupStat {};
    if (::stat(backup.constData(), &backupStat) == 0 && backupStat.st_dev == keyStat.st_dev
        && backupStat.st_ino == keyStat.st_ino)
        throw ConvertError(QStringLiteral("Die Datei %1 ist dieselbe Datei wie ihre Sicherung %2 "
                                          "und kann nicht umgestellt werden.")
                               .arg(keyFile, backupName));

    const QByteArray converted = ConvertKeyLines(ReadWhole(key));
    TempFile temp(keyFile);
    temp.WriteAndClose(converted, keyStat.st_mode & 07777);

    struct stat oldBackup {};
    if (::lstat(backup.constData(), &oldBackup) == 0 && ::unlink(backup.constData()) != 0)
        throw ConvertError(QStringLiteral("Die alte Sicherung %1 kann nicht gelöscht werden.").arg(backupName));
    if (rename(key.constData(), backup.constData()) != 0)
        throw ConvertError(QStringLiteral("%1 kann nicht in %2 umbenannt werden.").arg(keyFile, backupName));
    if (rename(temp.path().constData(), key.constData()) != 0) {
        if (rename(backup.constData(), key.constData()) == 0)
            throw ConvertError(
                QStringLiteral("Die umgestellte Datei kann nicht als %1 gespeichert werden; die Datei ist unverändert.")
                    .arg(keyFile));
        throw ConvertError(QStringLiteral("Die umgestellte Datei kann nicht als %1 gespeichert werden; "
                                          "der bisherige Inhalt steht in %2.")
                               .arg(keyFile, backupName));
    }
    temp.Release();
}
