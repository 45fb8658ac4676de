// The store's messages as the user reads them: German byte for byte as the
// store renders it, English through the translation, file names decoded apart.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <cerrno>
#include <functional>
#include <sys/stat.h>

#include "TestFiles.h"
#include "appkit/ColumnCaption.h"
#include "appkit/Cp1252.h"
#include "appkit/ErrorText.h"
#include "store/sync/ConflictMerge.h"
#include "store/keyfile/DuplicateKeys.h"
#include "store/base/Errors.h"
#include "store/base/Format.h"
#include "store/listfile/ListFileCheck.h"

using namespace testfiles;

// Failures print the text, not its UTF-16 units.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// No valid UTF-8 (a Latin-1 "ü") and a "%1" that must stay as it is.
const std::string kPath = "/tmp/Liste %1 f\xFCr %2.txt";

// Where the file name stands in a table's texts.
constexpr std::string_view kPathMark = "@P@";

// Gives the bytes the store's own text should have: the path goes in undecoded, for every mark in
// the text.
std::string WithPath(std::string_view text, const std::string& path)
{
    std::string out(text);
    // The search goes on behind the path just put in, at + path.size(), so nothing inside the path
    // is taken for a mark and the loop ends for any path.
    for (size_t at = out.find(kPathMark); at != std::string::npos; at = out.find(kPathMark, at + path.size()))
        out.replace(at, kPathMark.size(), path);
    return out;
}

// The text as a window shows it: words decoded by `words`, the name by FromPath.
QString Shown(std::string_view text, const std::string& path, const std::function<QString(std::string_view)>& words)
{
    // The words and the name need different decoders, since the path holds a byte that is no
    // UTF-8. "@P@ cannot be written to" gives an empty piece, the name by FromPath, then the rest
    // by `words`.
    QString shown;
    size_t from = 0;
    for (size_t at = text.find(kPathMark); at != std::string::npos; at = text.find(kPathMark, from)) {
        shown += words(text.substr(from, at - from)) + FromPath(path);
        from = at + kPathMark.size();
    }
    // What follows the last mark, or the whole text when it has none.
    return shown + words(text.substr(from));
}

QString Utf8(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The error is returned by value as a plain AppError, so whatever a derived type adds is cut off.
// The message must therefore live in the base, as that is all the tests get to see.
AppError Caught(const std::function<void()>& run)
{
    try {
        run();
    } catch (const AppError& e) {
        return e;
    }
    // Without an error the test is marked as failed but goes on with an empty one, so the
    // comparison after it fails as well.
    ADD_FAILURE() << "nothing raised";
    return AppError(std::string());
}

// `raise` is a function so that each language pass builds its error anew.
struct ErrorCase {
    const char* name;
    std::function<AppError()> raise;
    const char* german;  // Windows-1252, "@P@" for the file name
    const char* english; // UTF-8
};

// ENOENT and EACCES have wording of their own. Other numbers give "E/A-Fehler" and the number,
// followed by an explanation where there is one: ENOSPC (28 on Linux) has it, EPROTO (71) has not.
// The file name in brackets appears only when the error was given a path.
const ErrorCase kCases[] = {
    {"missing file", [] { return AppError(FileError::FromErrno(ENOENT, kPath)); },
     "Datei nicht gefunden: Die Datei oder ihr Ordner existiert nicht (@P@)",
     "File not found: The file or its folder does not exist (@P@)"},
    {"disk full, the error number in the toolkit's text", [] { return AppError(FileError::FromErrno(ENOSPC, kPath)); },
     "E/A-Fehler 28: Auf dem Datentr\xE4ger ist kein Platz mehr frei (@P@)",
     "I/O error 28: There is no space left on the disk (@P@)"},
    {"error number without explanation or name", [] { return AppError(FileError::FromErrno(EPROTO)); },
     "E/A-Fehler 71", "I/O error 71"},
    {"toolkit's text alone", [] { return AppError(FileError::FromErrno(EACCES)); },
     "Dateizugriff verweigert", "File access denied"},
    {"list file not writable", [] { return AppError(WriteError(kPath)); },
     "In @P@ kann nicht geschrieben werden", "@P@ cannot be written to"},
    {"words with umlauts and a \"%1\" of their own", [] { return AppError(ConvertError::NotAnInteger("%1 %2 \xE4")); },
     "'%1 %2 \xE4' ist kein g\xFCltiger Integerwert", "'%1 %2 ä' is not a valid integer value"},
    {"two arguments in their own order", [] { return AppError(ListTextError::LineBreakInValue("Sektion", "Schl\xFC" "ssel")); },
     "Der Wert f\xFCr Schl\xFCssel in [Sektion] darf keinen Zeilenumbruch enthalten",
     "The value for Schlüssel in [Sektion] must not contain a line break"},
    {"two file names, the first holding placeholders of its own", [] {
         // The path itself contains "%1" and "%2". Filling the placeholders one after the other
         // would put the second name into the first, so both must be filled in a single pass.
         return AppError(Message{MessageCode::KeyFileMissingBackupThere, {FileName(kPath), FileName(kPath)}});
     },
     "Die Schl\xFCsseldatei @P@ fehlt, ihre Sicherung @P@ ist aber vorhanden. Benennen Sie die Sicherung in den "
     "Namen der Schl\xFCsseldatei um.",
     "The key file @P@ is missing, but its backup @P@ is there. Rename the backup to the key file's name."},
    {"format template", [] { return Caught([] { Format("%d", {"x"}); }); },
     "Format '%d' ung\xFCltig oder nicht kompatibel mit Argument",
     "Format '%d' invalid or not compatible with argument"},
    {"words put in front of a file error stay as they are", [] {
         // Only the file error behind the prefix is translated; "Vorweg. " reads the same in both
         // languages.
         return AppError(FileError("Vorweg. ", FileError::FromErrno(ENOENT, kPath)));
     },
     "Vorweg. Datei nicht gefunden: Die Datei oder ihr Ordner existiert nicht (@P@)",
     "Vorweg. File not found: The file or its folder does not exist (@P@)"},
};

class ShownStoreText : public ::testing::Test {
protected:
    // A translator can only be installed while an application object exists, and a process may
    // have just one, hence the check for an instance. argc and argv are static because Qt keeps
    // referring to them for as long as the application lives.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test_store_texts";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }
    // Every test starts in German with no translator, so the first half of each checks the source
    // text.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Translator and default locale are global to the process; left in place they would change the
    // results of the tests that follow.
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&english);
        QLocale::setDefault(QLocale::c());
    }
    // English as the language choice sets it: the catalogue and the locale.
    void InstallEnglish()
    {
        // An ASSERT leaves only this function, not the test that called it.
        ASSERT_TRUE(english.load(QStringLiteral(KEYHOARDS_EN_QM))) << KEYHOARDS_EN_QM;
        ASSERT_TRUE(QCoreApplication::installTranslator(&english));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // A member, because installing does not hand over ownership: the translator must live as long
    // as it is in use.
    QTranslator english;
};

TEST_F(ShownStoreText, GermanAsTheStoreWroteItEnglishThroughTheTranslation)
{
    for (const ErrorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const AppError error = c.raise();
        // text() is compared as raw bytes, ErrorText as decoded text. Both come from the same
        // table entry.
        EXPECT_EQ(error.text(), WithPath(c.german, kPath));
        EXPECT_EQ(ErrorText(error), Shown(c.german, kPath, FromCp1252));
    }
    InstallEnglish();
    for (const ErrorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const AppError error = c.raise();
        EXPECT_EQ(ErrorText(error), Shown(c.english, kPath, Utf8));
        EXPECT_EQ(error.text(), WithPath(c.german, kPath)) << "the store's own text stays German";
    }
}

// What the store says besides errors: counts written as the language writes
// numbers, words and their order from the translation.
TEST_F(ShownStoreText, ReportsAndNoticesInBothLanguages)
{
    // A copy is one of the key file unless OfListFile is set; that flag selects which of the two
    // reports is worded.
    ConflictCopy keyCopy;
    ConflictCopy listCopy;
    listCopy.OfListFile = true;
    MergeReport many;
    // The counts cover the forms a language tells apart: 12345 for digit grouping, 1 for the
    // singular, 2 for the plural, and the doubles left at 0, which takes the plural.
    many.Taken = 12345;
    many.NewIds = 1;
    many.NotRecords = 2;
    MergeReport groups;
    groups.GroupsAdded = 1;
    // The report names only section and key. The two values of each entry do not appear in the
    // text.
    groups.KeptFromList = {{"Optionen", "Titel", "A", "B"}, {"Spalten", "Key", "4", "3"}};
    // The messages are built once, before English is installed, and rendered in both passes, so
    // the language must be chosen when the text is made. "\xFC" "bernommen" is split because the
    // hex escape would otherwise swallow the "be" after it.
    const struct {
        const char* name;
        Message message;
        const char* german;
        const char* english;
    } cases[] = {
        {"key file merge", MergeReportMessage(keyCopy, many),
         "12345 Eintr\xE4ge \xFC" "bernommen, 1 neue Nummer vergeben, 0 Eintr\xE4ge doppelt behalten; "
         "2 Zeilen der Kopie sind keine Eintr\xE4ge und bleiben in der Kopie",
         "12,345 entries taken over, 1 new number given, 0 entries kept twice; 2 lines of the copy are no entries "
         "and stay in the copy"},
        {"list file merge", MergeReportMessage(listCopy, groups),
         "1 Gruppe \xFC" "bernommen; von der Liste behalten: [Optionen] Titel, [Spalten] Key",
         "1 group taken over; kept from the list: [Optionen] Titel, [Spalten] Key"},
        {"same key, in a group", SameKeyMessage(KeyRecord{1, "M\xFCller", "Prog", "K", ""}, {"B\xFCro"}),
         "Der Schl\xFCssel steht schon in der Liste: M\xFCller \x96 Prog (B\xFCro)",
         "The key is already in the list: Müller – Prog (Büro)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GermanText(c.message), c.german);
        // Decoding as Windows-1252 matters for more than the umlauts: byte 0x96 is the dash
        // between manufacturer and program, but a control character in Latin-1.
        EXPECT_EQ(StoreText(c.message), FromCp1252(c.german));
    }
    InstallEnglish();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StoreText(c.message), QString::fromUtf8(c.english));
    }
}

// The key file's captions stay German in the file; the header shows the
// program's own in English, and what the user wrote as it stands.
TEST_F(ShownStoreText, ColumnCaptionsShownInTheLanguageOwnOnly)
{
    // A caption counts as the program's own only when it matches exactly. "hersteller" in lower
    // case and "Programm " with a blank at its end are the user's words and stay untranslated.
    const struct {
        const char* caption; // Windows-1252, as the key file holds it
        const char* english;
    } cases[] = {
        {"id", "Id"}, {"Gruppe", "Group"}, {"Hersteller", "Manufacturer"}, {"Programm", "Program"},
        {"Schl\xFCssel", "Key"}, {"Bemerkung", "Remark"},
        {"Lizenz f\xFCr", "Lizenz für"}, {"hersteller", "hersteller"}, {"Programm ", "Programm "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // Without a translator even the program's own captions pass unchanged: "id" stays "id" and
        // becomes "Id" only in English.
        EXPECT_EQ(ColumnCaptionShown(c.caption), FromCp1252(c.caption));
    }
    InstallEnglish();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(ColumnCaptionShown(c.caption), QString::fromUtf8(c.english));
    }
}

// A real refusal of the store: the folder's name, with "%1" in it and bytes
// that are no UTF-8, reaches the English text whole and once.
TEST_F(ShownStoreText, AFolderNamedLikeAPlaceholderIsNamedAsItIs)
{
    TempDir dir;
    const std::string folder = dir.File("%1 %2 \xFC");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // The refusal is raised while German is set and shown in English further down, so the error
    // has to carry the name apart from the words.
    const AppError refused = Caught([&] { RequireListFile(folder); });
    EXPECT_EQ(refused.text(), folder + " ist ein Ordner, keine Listendatei.");
    InstallEnglish();
    // The whole text is compared, so a "%1" filled in within the name, or a byte of it decoded
    // like the words, would show.
    EXPECT_EQ(ErrorText(refused), FromPath(folder) + QStringLiteral(" is a folder, not a list file."));
}

} // namespace
