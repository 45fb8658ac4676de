#pragma once
// Reads what the argdump helper recorded: the arguments a started program got.

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTest>

// Points the helper at `path` (inherited by programs started afterwards) and
// removes an earlier record.
inline void ArmArgDump(const QString& path)
{
    QFile::remove(path);
    qputenv("KEYHOARDS_ARGDUMP", QFile::encodeName(path));
}

// Waits for the helper's record and returns its arguments; a null list with the
// single entry "<no start>" when nothing was recorded within timeoutMs.
inline QStringList WaitForArgs(const QString& path, int timeoutMs = 5000)
{
    if (!QTest::qWaitFor([&] { return QFile::exists(path); }, timeoutMs))
        return {QStringLiteral("<no start>")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<unreadable>")};
    const QByteArray bytes = file.readAll();
    QStringList args;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0') {
            args << QFile::decodeName(bytes.mid(start, i - start));
            start = i + 1;
        }
    }
    return args;
}

// Whether nothing was started: no record appears within waitMs.
inline bool NothingStarted(const QString& path, int waitMs = 700)
{
    QTest::qWait(waitMs);
    return !QFile::exists(path);
}
