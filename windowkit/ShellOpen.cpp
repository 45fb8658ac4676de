#include "ShellOpen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "Messages.h"

// Splitting follows the rule of the Microsoft C runtime (Visual C++ 2008 and
// later), the one most Windows programs apply to their own command line:
// - outside quotes, blanks and tabs end an argument;
// - a double quote switches quoting on or off and is not part of the argument,
//   so "" outside quotes gives an empty argument;
// - inside quotes, two double quotes in a row give one literal quote and quoting
//   stays on;
// - 2n backslashes before a quote give n backslashes, and the quote switches
//   quoting; 2n+1 backslashes before a quote give n backslashes and a literal
//   quote; backslashes not followed by a quote are taken as they are.
QStringList SplitCommandLine(const QString& parameters)
{
    QStringList args;
    QString current;
    bool inArgument = false;   // an argument has begun, perhaps an empty quoted one
    bool quoted = false;
    const qsizetype n = parameters.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = parameters[i];
        if (c == QLatin1Char('\\')) {
            qsizetype count = 0;
            while (i < n && parameters[i] == QLatin1Char('\\')) {
                ++count;
                ++i;
            }
            inArgument = true;
            if (i < n && parameters[i] == QLatin1Char('"')) {
                current += QString(count / 2, QLatin1Char('\\'));
                if (count % 2 == 1) {
                    current += QLatin1Char('"');
                    ++i;
                }
                // With an even count the quote is handled by the next round.
            } else {
                current += QString(count, QLatin1Char('\\'));
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            inArgument = true;
            if (quoted && i + 1 < n && parameters[i + 1] == QLatin1Char('"')) {
                current += QLatin1Char('"');
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inArgument) {
                args << current;
                current.clear();
                inArgument = false;
            }
            ++i;
            continue;
        }
        current += c;
        inArgument = true;
        ++i;
    }
    if (inArgument)
        args << current;
    return args;
}

namespace {

// The system shell's own wording for the failures a start can meet.
QString notFound()
{
    return QCoreApplication::translate("ShellOpen", "Das System kann die angegebene Datei nicht finden.");
}

QString accessDenied()
{
    return QCoreApplication::translate("ShellOpen", "Zugriff verweigert.");
}

QString noAssociation()
{
    return QCoreApplication::translate("ShellOpen", "Für diese Datei ist diesem Vorgang kein Programm zugeordnet.");
}

bool fail(QWidget* owner, const QString& program, const QString& message)
{
    // The shell names the file it could not open above its message.
    ShowErrorBox(owner, program + QStringLiteral("\n\n") + message);
    return false;
}

// The executable a program text names, as a Linux shell finds it: a name with
// a slash is a path (relative to the current folder); a bare name is looked up
// on the search path alone, so a file of that name planted in the current
// folder never runs in its place. Empty when there is none.
QString executableFor(const QString& program, const QFileInfo& info)
{
    if (!program.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(program);
    if (info.isFile() && info.isExecutable())
        return info.absoluteFilePath();
    return {};
}

} // namespace

// Texts are passed whole, however long: the 255-character buffers of the old
// shell call would cut a long key or path silently, which no caller wants.
bool ShellOpen(QWidget* owner, const QString& program, const QString& parameters)
{
    if (program.isEmpty())
        return true;
    const QFileInfo info(program);
    const QString executable = executableFor(program, info);
    if (!executable.isEmpty()) {
        // Never through a shell: the key and everything around it stay data.
        if (!QProcess::startDetached(executable, SplitCommandLine(parameters)))
            return fail(owner, program, accessDenied());
        return true;
    }
    // A bare name not on the search path names nothing, whatever the current
    // folder holds.
    if (!program.contains(QLatin1Char('/')) || !info.exists())
        return fail(owner, program, notFound());
    if (!info.isReadable())
        return fail(owner, program, accessDenied());
    // A document or folder: the desktop's associated program opens it; the
    // parameters have no place on that road, as with the shell's "open" verb
    // for documents.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())))
        return fail(owner, program, noAssociation());
    return true;
}
