#pragma once
// What the store says to the user, as a code with its arguments. The store has
// no translator: it keeps each code's German source template (German is the
// program's source language) and renders German itself; the window layer looks
// the template up in the user's language and fills in the same arguments.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The translation context of every template below.
inline constexpr const char* kStoreTextContext = "StoreText";

// Each text the store can say. Pieces has no template: its arguments in order.
enum class MessageCode : uint16_t {
    Pieces,
    NotAnInteger,
    FileNotFound,
    FileAccessDenied,
    IoError,
    FileErrorExplained,
    FileNamed,
    NoSuchFile,
    NotAFolder,
    NoPermission,
    NotPermitted,
    ReadOnlyFileSystem,
    FolderInTheWay,
    DiskFull,
    QuotaExhausted,
    FileTooLarge,
    NameTooLong,
    DeviceIoError,
    LinkLoop,
    ProgramRunning,
    TooManyLinks,
    DifferentDisks,
    FileBusy,
    FileCannotBeLocked,
    FileLocked,
    DeviceUnreachable,
    DeviceNoAccess,
    NotSupported,
    TooManyOpenFiles,
    OutOfMemory,
    StaleNetworkFile,
    CannotWrite,
    LineBreakInValue,
    BadName,
    NoArgumentForFormat,
    BadFormat,
    FolderNotListFile,
    NotListFile,
    CsvEmpty,
    CsvNotText,
    CsvNoKeys,
    CopyNotListFile,
    CopyWithoutRecord,
    RecordNotExportable,
    KeyFileMissingBackupThere,
    FieldHoldsSeparator,
    ListBusy,
    CannotLock,
    ListChangedMeanwhile,
    RecordChangedElsewhere,
    SeparatorInImportLine,
    SortQuestion,
    UndoCopyBack,
    UndoListFileChanged,
    UndoBackupChanged,
    UndoKeyFileChanged,
    SameKeyHolder,
    SameKeyHolderInGroup,
    NotRecordsOne,
    NotRecordsMany,
    TakenOne,
    TakenMany,
    NewIdOne,
    NewIdMany,
    KeptTwiceOne,
    KeptTwiceMany,
    GroupsTakenOne,
    GroupsTakenMany,
    KeyFileMergeReport,
    MergeReportWithNotRecords,
    ListFileMergeReportKept,
    Count
};

struct Message;

// One argument of a message: words (Windows-1252, shown as they stand), a
// file name (the file system's bytes), a count (decimal digits, shown as the
// user's language writes numbers) or a message of its own, rendered in the
// same language as the one it stands in.
struct MessageArg {
    enum class Kind : uint8_t { Words, Path, Count, Inner };
    Kind What = Kind::Words;
    std::string Bytes;
    std::vector<Message> Inner; // the one inner message when What is Inner
};

// A code and the arguments its template's "%1".."%9" stand for.
struct Message {
    MessageCode Code = MessageCode::Pieces;
    std::vector<MessageArg> Args;
};

// A file name inside a rendered text: where it stands and its bytes as the
// file system names them (not Windows-1252).
struct PathInText {
    size_t At = 0;
    std::string Path;
};

// Argument builders.
MessageArg Words(std::string cp1252);
MessageArg FileName(std::string path);
MessageArg CountArg(uint64_t count);
MessageArg Inner(Message message);
// A message of code whose arguments are all words.
Message Say(MessageCode code, std::initializer_list<std::string_view> words = {});

// The German source template of code (UTF-8, "%1".."%9" for the arguments,
// never re-read after filling); empty for Pieces.
const char* SourceTemplate(MessageCode code);

// Splits a template into its words and argument places: literal(text) for the
// words between, argument(n) for "%n" (n from 0). A "%" not followed by 1..9 is a word.
template <class Literal, class Argument>
void WalkTemplate(std::string_view tmpl, Literal literal, Argument argument)
{
    size_t from = 0;
    for (size_t i = 0; i + 1 < tmpl.size(); ++i) {
        if (tmpl[i] != '%' || tmpl[i + 1] < '1' || tmpl[i + 1] > '9')
            continue;
        if (i > from)
            literal(tmpl.substr(from, i - from));
        argument(static_cast<size_t>(tmpl[i + 1] - '1'));
        from = i + 2;
        ++i;
    }
    if (from < tmpl.size())
        literal(tmpl.substr(from));
}

// The message in German as Windows-1252 bytes; appends to text and records
// where each file name stands in it.
void RenderGerman(const Message& message, std::string& text, std::vector<PathInText>& paths);

// The message in German as Windows-1252 bytes.
std::string GermanText(const Message& message);
