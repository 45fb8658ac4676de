/*
 * Builds the help and version texts and runs the merge of conflict copies on plain C streams,
 * without a window. MergeConflictsIfAsked recognises the request and checks its operand,
 * mergeConflicts does the work, and tell prints errors. An empty optional lets the caller go on
 * with its normal start; a number is the exit code.
 */
#include "CommandLine.h"

#include <QDir>
#include <cstring>

#include "store/sync/ConflictMerge.h"
#include "store/base/Errors.h"
#include "store/KeyList.h"
#include "store/listfile/ListFileCheck.h"
#include "store/listfile/ListFileCheck.h"
#include "appkit/ErrorText.h"
#include "appkit/LocaleText.h"
#include "windowkit/Cp1252.h"
#include "appkit/TerminalTexts.h"

namespace {

// Must equal the context literal in the QT_TRANSLATE_NOOP calls, because translations are filed
// under that literal and looked up under this name.
constexpr char kContext[] = "CommandLine";

// For display only: a character the local encoding cannot hold is replaced, so the result is no
// path to open.
std::string shown(const QString& folder)
{
    return QDir::toNativeSeparators(folder).toLocal8Bit().toStdString();
}

} // namespace

std::string KeyhoardsHelp(const QString& programFolder, const DataEnvironment& env)
{
    std::string text = TerminalText(kContext, QT_TRANSLATE_NOOP("CommandLine",
        "Aufruf: keyhoards [OPTION]... [--] [LISTENDATEI]\n"
        "Führt Listen von Software-Schlüsseln und übergibt einen Schlüssel an das\n"
        "Programm, das ihn verlangt.\n"
        "\n"
        "  LISTENDATEI     die Liste (*.ini), die geöffnet wird; fehlt sie oder gibt\n"
        "                  es sie nicht, öffnet keyhoards die Standardliste\n"
        "  -h, --help      diese Hilfe zeigen und beenden\n"
        "  -V, --version   die Version zeigen und beenden\n"
        "  --merge-conflicts LISTENDATEI\n"
        "                  die Konfliktkopien von Syncthing, Nextcloud/ownCloud und\n"
        "                  Dropbox neben der Liste zusammenführen, ohne Fenster und\n"
        "                  ohne etwas zu verwerfen, dann beenden\n"
        "  --              Ende der Optionen: danach darf der Name der Listendatei\n"
        "                  mit \"-\" beginnen\n"
        "Optionen der Oberfläche wie -platform NAME gibt keyhoards an Qt weiter.\n"
        "\n"
        "Die Standardliste keyhoard.ini liegt im Programmordner\n"));
    text += "  " + shown(programFolder) + "\n";
    text += TerminalText(kContext, QT_TRANSLATE_NOOP("CommandLine", "oder, wenn sie dort fehlt, im Datenordner des Benutzers\n"));
    text += "  " + shown(UserDataFolder(env)) + "\n";
    text += TerminalText(kContext, QT_TRANSLATE_NOOP("CommandLine",
        "Gibt es sie auch dort nicht, kopiert keyhoards die Beispielliste aus dem\n"
        "ersten dieser Ordner, der sie enthält, in den Datenordner:\n"));
    // The folders come from the lookup's own functions and stay outside the translated texts, so
    // no translation has to carry a path.
    for (const QString& folder : SharedDataFolders(programFolder, env))
        text += "  " + shown(folder) + "\n";
    text += "\n" + TerminalText(kContext, QT_TRANSLATE_NOOP("CommandLine", "Mehr dazu: man keyhoards\n"));
    return text;
}

namespace {

// An error for the terminal: its words decoded, its file names as the file system spells them.
void tell(std::FILE* out, std::FILE* err, const AppError& error)
{
    // Standard output is usually buffered and the error stream is not; flushing first keeps
    // earlier result lines ahead of the error when both go to one place.
    std::fflush(out);
    std::fprintf(err, "keyhoards: %s\n", ErrorText(error).toUtf8().constData());
    std::fflush(err);
}

// Merges every copy beside the list, oldest first; stops at the first error.
// A copy that is refused is named and left alone, the others are merged, and
// the run then ends with 1.
int mergeConflicts(const std::string& listFile, std::FILE* out, std::FILE* err)
{
    bool refused = false;
    try {
        // An AppError from here or from Open reaches the outer catch and ends the run with 1
        // before any merge.
        RequireListFile(listFile);
        KeyList list;
        list.Open(listFile);
        const std::vector<ConflictCopy> copies = list.ConflictCopies();
        if (copies.empty())
            std::fputs(TerminalText(kContext, QT_TRANSLATE_NOOP("CommandLine", "Keine Konfliktkopie gefunden.\n")).c_str(), out);
        for (const ConflictCopy& copy : copies) {
            MergeReport report;
            // The inner try keeps a refusal inside the loop. Any other AppError leaves the loop,
            // so the copies after it are not tried.
            try {
                report = list.Merge(copy, MergeChoices());
            } catch (const RefusedCopyError& e) {
                tell(out, err, e);
                refused = true;
                continue;
            }
            // The file name as its bytes are, which is what the terminal shows for it.
            std::fprintf(out, "%s (%s, %s): %s\n", ConflictFileName(copy).c_str(), SyncEngineName(copy.Engine),
                         ConflictTimeShown(copy).toUtf8().constData(),
                         StoreText(MergeReportMessage(copy, report)).toUtf8().constData());
            std::fflush(out);
        }
    } catch (const AppError& e) {
        tell(out, err, e);
        return 1;
    }
    // The flush stands first in the condition so that it runs after a refusal too. Output that
    // cannot be written also gives 1, even when every merge succeeded.
    return std::fflush(out) == 0 && !refused ? 0 : 1;
}

} // namespace

std::optional<int> MergeConflictsIfAsked(int argc, const char* const argv[], std::FILE* out, std::FILE* err)
{
    // Only the first argument counts; the option further back yields an empty optional.
    if (argc < 2 || !argv[1] || std::strcmp(argv[1], "--merge-conflicts") != 0)
        return std::nullopt;
    int first = 2;
    if (first < argc && std::strcmp(argv[first], "--") == 0)
        ++first;
    // The count is tested first, so argv[first] is read only when it exists. "--merge-conflicts --
    // -a.ini" has argc 4 and first 3 and is accepted; without the "--", argc is 3, first is 2 and
    // the leading dash is refused. A lone "-" passes as a file name.
    const bool oneOperand = argc == first + 1 && (first == 3 || argv[first][0] != '-' || argv[first][1] == '\0');
    if (!oneOperand) {
        std::fputs(TerminalText(kContext, QT_TRANSLATE_NOOP("CommandLine", "keyhoards: --merge-conflicts verlangt genau eine "
                                                                           "Listendatei (Hilfe: keyhoards --help)\n"))
                       .c_str(),
                   err);
        std::fflush(err);
        return 2;
    }
    // The operand goes on as raw bytes, so a name that is not valid text stays intact.
    return mergeConflicts(argv[first], out, err);
}

std::string KeyhoardsVersion()
{
    return KEYHOARDS_VERSION;
}
