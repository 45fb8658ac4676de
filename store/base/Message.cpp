/*
 * Builds messages from a code and arguments and renders them as German Windows-1252 text. The
 * builders wrap words, file names, counts and whole messages as arguments; RenderGerman then looks
 * up the code's template and walks it, converting the template's own words from UTF-8 and handing
 * each place to RenderArg. RenderArg calls RenderGerman again for an inner message, so messages
 * nest to any depth. Text and path list are passed through the whole recursion by reference, which
 * keeps each recorded offset valid for the complete text. The template table is indexed directly
 * by code, an order checked at compile time.
 */
#include "store/base/Message.h"

#include <array>

// The toolkit's marker of a source text, by the name the translation tools
// look for; the store has no toolkit, so here it only stands for the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

namespace {

// One row of the table below. Source points to a string literal, so it stays valid for the whole
// run. Code is not needed for the lookup, which goes by position; it is there so that InCodeOrder
// can compare it with the row's index.
struct Template {
    MessageCode Code;
    const char* Source;
};

// UTF-8 source texts, so that the translation tools read the umlauts; the
// German rendering turns them into the Windows-1252 bytes the store speaks.
constexpr Template kTemplates[] = {
    {MessageCode::Pieces, ""},
    {MessageCode::NotAnInteger, QT_TRANSLATE_NOOP("StoreText", "'%1' ist kein gültiger Integerwert")},
    {MessageCode::FileNotFound, QT_TRANSLATE_NOOP("StoreText", "Datei nicht gefunden")},
    {MessageCode::FileAccessDenied, QT_TRANSLATE_NOOP("StoreText", "Dateizugriff verweigert")},
    {MessageCode::IoError, QT_TRANSLATE_NOOP("StoreText", "E/A-Fehler %1")},
    {MessageCode::FileErrorExplained, QT_TRANSLATE_NOOP("StoreText", "%1: %2")},
    {MessageCode::FileNamed, QT_TRANSLATE_NOOP("StoreText", "%1 (%2)")},
    {MessageCode::NoSuchFile, QT_TRANSLATE_NOOP("StoreText", "Die Datei oder ihr Ordner existiert nicht")},
    {MessageCode::NotAFolder, QT_TRANSLATE_NOOP("StoreText", "Ein Teil des Pfades ist kein Ordner")},
    {MessageCode::NoPermission, QT_TRANSLATE_NOOP("StoreText", "Keine Berechtigung für die Datei oder ihren Ordner")},
    {MessageCode::NotPermitted, QT_TRANSLATE_NOOP("StoreText", "Der Vorgang ist für diese Datei nicht erlaubt")},
    {MessageCode::ReadOnlyFileSystem, QT_TRANSLATE_NOOP("StoreText", "Das Dateisystem ist nur zum Lesen eingehängt")},
    {MessageCode::FolderInTheWay, QT_TRANSLATE_NOOP("StoreText", "An dieser Stelle steht ein Ordner, keine Datei")},
    {MessageCode::DiskFull, QT_TRANSLATE_NOOP("StoreText", "Auf dem Datenträger ist kein Platz mehr frei")},
    {MessageCode::QuotaExhausted, QT_TRANSLATE_NOOP("StoreText", "Ihr Speicherkontingent auf diesem Datenträger ist erschöpft")},
    {MessageCode::FileTooLarge, QT_TRANSLATE_NOOP("StoreText", "Die Datei würde größer, als das System erlaubt")},
    {MessageCode::NameTooLong, QT_TRANSLATE_NOOP("StoreText", "Der Dateiname ist zu lang")},
    {MessageCode::DeviceIoError, QT_TRANSLATE_NOOP("StoreText", "Der Datenträger meldet einen Lese- oder Schreibfehler")},
    {MessageCode::LinkLoop, QT_TRANSLATE_NOOP("StoreText", "Zu viele symbolische Verknüpfungen hintereinander, vielleicht ein Kreis")},
    {MessageCode::ProgramRunning, QT_TRANSLATE_NOOP("StoreText", "Die Datei wird gerade als Programm ausgeführt")},
    {MessageCode::TooManyLinks, QT_TRANSLATE_NOOP("StoreText", "Die Datei hat zu viele Verknüpfungen")},
    {MessageCode::DifferentDisks, QT_TRANSLATE_NOOP("StoreText", "Die Dateien liegen auf verschiedenen Datenträgern")},
    {MessageCode::FileBusy, QT_TRANSLATE_NOOP("StoreText", "Die Datei wird gerade benutzt")},
    {MessageCode::FileCannotBeLocked, QT_TRANSLATE_NOOP("StoreText", "Die Datei kann nicht gesperrt werden")},
    {MessageCode::FileLocked, QT_TRANSLATE_NOOP("StoreText", "Die Datei ist gerade gesperrt")},
    {MessageCode::DeviceUnreachable, QT_TRANSLATE_NOOP("StoreText", "Das Gerät ist nicht erreichbar")},
    {MessageCode::DeviceNoAccess, QT_TRANSLATE_NOOP("StoreText", "Auf dieses Gerät kann so nicht zugegriffen werden")},
    {MessageCode::NotSupported, QT_TRANSLATE_NOOP("StoreText", "Das Dateisystem unterstützt diesen Vorgang nicht")},
    {MessageCode::TooManyOpenFiles, QT_TRANSLATE_NOOP("StoreText", "Zu viele Dateien sind gleichzeitig geöffnet")},
    {MessageCode::OutOfMemory, QT_TRANSLATE_NOOP("StoreText", "Nicht genügend Arbeitsspeicher")},
    {MessageCode::StaleNetworkFile, QT_TRANSLATE_NOOP("StoreText", "Die Datei auf dem Netzlaufwerk ist nicht mehr gültig")},
    {MessageCode::CannotWrite, QT_TRANSLATE_NOOP("StoreText", "In %1 kann nicht geschrieben werden")},
    {MessageCode::LineBreakInValue, QT_TRANSLATE_NOOP("StoreText", "Der Wert für %1 in [%2] darf keinen Zeilenumbruch enthalten")},
    {MessageCode::BadName, QT_TRANSLATE_NOOP("StoreText", "Der Name '%1' darf weder ']' noch '=' noch einen Zeilenumbruch enthalten")},
    {MessageCode::NoArgumentForFormat, QT_TRANSLATE_NOOP("StoreText", "Kein Argument für Format '%1'")},
    {MessageCode::BadFormat, QT_TRANSLATE_NOOP("StoreText", "Format '%1' ungültig oder nicht kompatibel mit Argument")},
    {MessageCode::FolderNotListFile, QT_TRANSLATE_NOOP("StoreText", "%1 ist ein Ordner, keine Listendatei.")},
    {MessageCode::NotListFile, QT_TRANSLATE_NOOP("StoreText", "%1 ist keine Listendatei.")},
    {MessageCode::CsvEmpty, QT_TRANSLATE_NOOP("StoreText", "Die Datei ist leer. Es wurde nichts importiert.")},
    {MessageCode::CsvNotText, QT_TRANSLATE_NOOP("StoreText", "Die Datei enthält keinen Text, sie ist keine CSV-Datei. Es wurde nichts importiert.")},
    {MessageCode::CsvNoKeys, QT_TRANSLATE_NOOP("StoreText", "Keine Spalte der Datei enthält Schlüssel. Es wurde nichts importiert.")},
    {MessageCode::CopyNotListFile, QT_TRANSLATE_NOOP("StoreText", "Die Konfliktkopie %1 ist keine Listendatei und bleibt, wie sie ist.")},
    {MessageCode::CopyWithoutRecord, QT_TRANSLATE_NOOP("StoreText", "Die Konfliktkopie %1 enthält keinen Eintrag und bleibt, wie sie ist.")},
    {MessageCode::RecordNotExportable, QT_TRANSLATE_NOOP("StoreText", "Der Eintrag %1 – %2 enthält einen Tabulator oder Zeilenumbruch und kann so nicht exportiert werden.")},
    {MessageCode::KeyFileMissingBackupThere, QT_TRANSLATE_NOOP("StoreText", "Die Schlüsseldatei %1 fehlt, ihre Sicherung %2 ist aber vorhanden. Benennen Sie die Sicherung in den Namen der Schlüsseldatei um.")},
    {MessageCode::FieldHoldsSeparator, QT_TRANSLATE_NOOP("StoreText", "Ein Feld enthält das Trennzeichen \";\" oder einen Zeilenumbruch. So kann es nicht gespeichert werden.")},
    {MessageCode::ListBusy, QT_TRANSLATE_NOOP("StoreText", "Die Liste wird gerade von einem anderen Fenster geändert")},
    {MessageCode::CannotLock, QT_TRANSLATE_NOOP("StoreText", "Die Liste kann nicht gesperrt und darum nicht geändert werden. %1")},
    {MessageCode::ListChangedMeanwhile, QT_TRANSLATE_NOOP("StoreText", "Die Liste wurde inzwischen geändert")},
    {MessageCode::RecordChangedElsewhere, QT_TRANSLATE_NOOP("StoreText", "Der Eintrag wurde inzwischen an anderer Stelle geändert.")},
    {MessageCode::SeparatorInImportLine, QT_TRANSLATE_NOOP("StoreText", "Zeile %1 der Importdatei enthält das Trennzeichen \"%2\" in Schlüssel oder Bemerkung. Es wurde nichts importiert.")},
    {MessageCode::SortQuestion, QT_TRANSLATE_NOOP("StoreText", "Die Liste wird jetzt nach Hersteller,Programm sortiert")},
    {MessageCode::UndoCopyBack, QT_TRANSLATE_NOOP("StoreText", "Rückgängig ist nicht mehr möglich: die zusammengeführte Konfliktkopie liegt wieder neben der Liste.")},
    {MessageCode::UndoListFileChanged, QT_TRANSLATE_NOOP("StoreText", "Rückgängig ist nicht mehr möglich: die Listendatei wurde inzwischen an anderer Stelle geändert.")},
    {MessageCode::UndoBackupChanged, QT_TRANSLATE_NOOP("StoreText", "Rückgängig ist nicht mehr möglich: die Sicherungskopie der Schlüsseldatei wurde inzwischen geändert.")},
    {MessageCode::UndoKeyFileChanged, QT_TRANSLATE_NOOP("StoreText", "Rückgängig ist nicht mehr möglich: die Schlüsseldatei wurde inzwischen an anderer Stelle geändert.")},
    {MessageCode::SameKeyHolder, QT_TRANSLATE_NOOP("StoreText", "Der Schlüssel steht schon in der Liste: %1 – %2")},
    {MessageCode::SameKeyHolderInGroup, QT_TRANSLATE_NOOP("StoreText", "Der Schlüssel steht schon in der Liste: %1 – %2 (%3)")},
    {MessageCode::NotRecordsOne, QT_TRANSLATE_NOOP("StoreText", "1 Zeile der Kopie ist kein Eintrag und bleibt in der Kopie")},
    {MessageCode::NotRecordsMany, QT_TRANSLATE_NOOP("StoreText", "%1 Zeilen der Kopie sind keine Einträge und bleiben in der Kopie")},
    {MessageCode::TakenOne, QT_TRANSLATE_NOOP("StoreText", "1 Eintrag übernommen")},
    {MessageCode::TakenMany, QT_TRANSLATE_NOOP("StoreText", "%1 Einträge übernommen")},
    {MessageCode::NewIdOne, QT_TRANSLATE_NOOP("StoreText", "1 neue Nummer vergeben")},
    {MessageCode::NewIdMany, QT_TRANSLATE_NOOP("StoreText", "%1 neue Nummern vergeben")},
    {MessageCode::KeptTwiceOne, QT_TRANSLATE_NOOP("StoreText", "1 Eintrag doppelt behalten")},
    {MessageCode::KeptTwiceMany, QT_TRANSLATE_NOOP("StoreText", "%1 Einträge doppelt behalten")},
    {MessageCode::GroupsTakenOne, QT_TRANSLATE_NOOP("StoreText", "1 Gruppe übernommen")},
    {MessageCode::GroupsTakenMany, QT_TRANSLATE_NOOP("StoreText", "%1 Gruppen übernommen")},
    {MessageCode::KeyFileMergeReport, QT_TRANSLATE_NOOP("StoreText", "%1, %2, %3")},
    {MessageCode::MergeReportWithNotRecords, QT_TRANSLATE_NOOP("StoreText", "%1; %2")},
    {MessageCode::ListFileMergeReportKept, QT_TRANSLATE_NOOP("StoreText", "%1; von der Liste behalten: %2")},
};

// Evaluated by the static_assert below, so a misplaced row stops the build instead of showing the
// user the wrong text. A new code therefore needs its template at the same position in the table
// as in the enum, and has to stand before Count.
constexpr bool InCodeOrder()
{
    // The length is compared first because the loop alone would accept a table that lacks its last
    // rows: the rows it does have would still be in order.
    if (std::size(kTemplates) != static_cast<size_t>(MessageCode::Count))
        return false;
    for (size_t i = 0; i < std::size(kTemplates); ++i)
        if (static_cast<size_t>(kTemplates[i].Code) != i)
            return false;
    return true;
}
static_assert(InCodeOrder(), "one template per code, in the order of the codes");

// The Windows-1252 bytes 0x80..0x9F by the characters they stand for.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F,
    0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178,
};

// Gives the one byte for a Unicode character. Below 0x80 and from 0xA0 to 0xFF the byte equals the
// character's number; the range between is searched in kHighControls, where the index is the
// distance from 0x80. The dash 0x2013 stands at index 22, which gives 0x96. A character found in
// neither place becomes a question mark.
char Cp1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

// The templates' own words in Windows-1252; they hold only characters it has.
void AppendAsCp1252(std::string_view utf8, std::string& out)
{
    for (size_t i = 0; i < utf8.size();) {
        // The cast matters where char is signed: a lead byte of 0xC3 would otherwise be negative
        // and pass for a one-byte character.
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells how many bytes the character takes: below 0xE0 two, below 0xF0
        // three, otherwise four. Continuation bytes are not checked, so the input has to be
        // well-formed UTF-8 that starts at a character.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shift leaves just the payload bits of the lead byte: five for two bytes, four for
        // three, three for four. For "ü", the bytes C3 BC, the lead gives 3, and the loop makes it
        // 3 * 64 + 0x3C = 0xFC, its Windows-1252 byte.
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // The second condition keeps a sequence cut off at the end from reading past the text; i
        // then jumps beyond the size and the outer loop ends.
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += Cp1252Byte(c);
        i += length;
    }
}

} // namespace

// The bytes go into the rendered text unconverted, so the caller has to pass Windows-1252 already;
// UTF-8 would appear as two or more wrong characters per umlaut.
MessageArg Words(std::string cp1252)
{
    return {MessageArg::Kind::Words, std::move(cp1252), {}};
}

// Differs from Words in its kind alone, but that kind makes RenderArg record the place of the
// name. A path passed as Words would render to the same bytes and be missing from the path list.
MessageArg FileName(std::string path)
{
    return {MessageArg::Kind::Path, std::move(path), {}};
}

MessageArg CountArg(uint64_t count)
{
    return {MessageArg::Kind::Count, std::to_string(count), {}};
}

// The message sits in a vector because Message itself holds MessageArg values, and neither type
// could contain the other directly. It is pushed in afterwards because a braced list would copy
// it: the elements of an initializer_list are const and cannot be moved from.
MessageArg Inner(Message message)
{
    MessageArg arg{MessageArg::Kind::Inner, {}, {}};
    arg.Inner.push_back(std::move(message));
    return arg;
}

// Copies each view into a string of its own, so the message may outlive the texts it was made
// from, as it must when it travels inside an exception. For a file name, a count or an inner
// message, fill Args with the other builders instead.
Message Say(MessageCode code, std::initializer_list<std::string_view> words)
{
    Message message{code, {}};
    for (std::string_view w : words)
        message.Args.push_back(Words(std::string(w)));
    return message;
}

// Position in the table equals the code's number, which the static_assert guarantees. Count and
// any number above it give the empty text instead of reading past the end.
const char* SourceTemplate(MessageCode code)
{
    const size_t index = static_cast<size_t>(code);
    return index < std::size(kTemplates) ? kTemplates[index].Source : "";
}

namespace {

// Appends one argument and, with RenderGerman, forms the recursion over nested messages. Counts
// are appended as plain digits, without the grouping a language might use.
void RenderArg(const MessageArg& arg, std::string& text, std::vector<PathInText>& paths)
{
    switch (arg.What) {
    case MessageArg::Kind::Words:
    case MessageArg::Kind::Count:
        text += arg.Bytes;
        break;
    case MessageArg::Kind::Path:
        // The offset is taken before the bytes are appended, so it points to the first byte of the
        // name. For CannotWrite with the path "a.lst" the text so far is "In ", and At becomes 3.
        paths.push_back({text.size(), arg.Bytes});
        text += arg.Bytes;
        break;
    case MessageArg::Kind::Inner:
        // The inner message writes into the same text and list, so its offsets need no shifting.
        // FileNamed with an inner FileNotFound and a path first yields "Datei nicht gefunden", 20
        // bytes, then " (", and the path is recorded at 22.
        for (const Message& inner : arg.Inner)
            RenderGerman(inner, text, paths);
        break;
    }
}

} // namespace

// Appends and never clears, so text and paths may already hold something; offsets count from the
// start of text, not from the start of this message. Callers that pass a filled text must pass the
// path list that belongs to it.
void RenderGerman(const Message& message, std::string& text, std::vector<PathInText>& paths)
{
    // Has to be handled before the template walk: the template of Pieces is empty, and walking it
    // would drop all the arguments.
    if (message.Code == MessageCode::Pieces) {
        for (const MessageArg& arg : message.Args)
            RenderArg(arg, text, paths);
        return;
    }
    // The template is split at "%" and a digit, both ASCII, so no UTF-8 character is cut in two
    // and each piece can be converted separately. The arguments skip that conversion, as they are
    // not UTF-8 template text.
    WalkTemplate(
        SourceTemplate(message.Code), [&](std::string_view words) { AppendAsCp1252(words, text); },
        [&](size_t n) {
            // A place without an argument stays visible as its own mark: with two arguments, "%3"
            // arrives as n = 2 and is written as "%3" again. Surplus arguments are ignored without
            // error.
            if (n < message.Args.size())
                RenderArg(message.Args[n], text, paths);
            else
                text += "%" + std::to_string(n + 1);
        });
}

// Discards the path list, so file names can no longer be told from the Windows-1252 words around
// them. Use RenderGerman where the names need a codec of their own.
std::string GermanText(const Message& message)
{
    std::string text;
    std::vector<PathInText> paths;
    RenderGerman(message, text, paths);
    return text;
}
