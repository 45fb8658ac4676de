// The windows speak English once the English catalogue is installed, and the
// same German as ever without it; what the list's files hold (column captions,
// the title) is shown as written in either language.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <memory>

#include "appkit/ProgramFolder.h"
#include "appkit/ProgramTexts.h"
#include "tests/support/GuiTestSupport.h"
#include "windows/imports/CsvOutcomeText.h"
#include "windows/entry/EntryDialog.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "windows/common/StaleQuestion.h"

namespace {

// Bytes in Latin-1, with \xFC for ü. The caption "Firma" is what the entry dialog has to show in
// both languages.
const QByteArray kKeyFile = "id;Gruppe;Firma;Software;Schl\xFCssel;Notiz\r\n"
                            "1;1;Alpha;Editor;AAAAA-BBBBB;erste\r\n";
// Supplies two texts that must stay untranslated: the group name, expected as the second tab, and
// the title, expected in brackets in the main window's caption.
const QByteArray kListFile = "[Gruppen]\r\n1=B\xFCro\r\n"
                             "[Spalten]\r\nKey=4\r\n1=1\r\n2=100\r\n3=100\r\n4=100\r\n5=100\r\n"
                             "[Optionen]\r\nTitel=Lizenzen\r\n";

// One shown text: where it is, and what it says in German and in English.
struct ShownText {
    // The key that joins a row to shownTexts(), which must store its text under exactly this name.
    // All three strings are read as UTF-8, unlike the Latin-1 bytes of the files above.
    const char* where;
    const char* german;
    const char* english;
};

// A new text needs a row here and a line in shownTexts(). A row without such a line fails as "(not
// shown)", whereas a stored text without a row is never compared. Rows with the same words twice,
// such as "Büro" and "Firma", check that the list's own data is not translated.
const ShownText kTexts[] = {
    {"main window title", "Serien-Nummern (Lizenzen)", "Serial Numbers (Lizenzen)"},
    {"file menu", "&Datei", "&File"},
    {"add button", "Hinzufügen", "Add"},
    {"copy button hint", "Schlüssel in die Zwischenablage kopieren", "Copy the key to the clipboard"},
    {"delete item", "Eintrag &löschen", "&Delete entry"},
    {"all tab", "Alle", "All"},
    {"group tab", "Büro", "Büro"},
    {"filter placeholder", "Filter (Strg+F)", "Filter (Ctrl+F)"},
    {"entry title", "Seriennummer hinzufügen", "Add serial number"},
    {"entry save button", "Hinzufügen", "Add"},
    {"entry caption from the key file", "Firma", "Firma"},
    {"entry group caption", "Gruppe", "Group"},
    {"entry upper-case hint", "Nach Verlassen des Feldes Schlüssel werden kleine Buchstaben in GROSSE umgewandelt",
     "On leaving the key field, small letters are changed to CAPITALS"},
    {"edit title", "Eintrag bearbeiten", "Edit entry"},
    {"edit save button", "Speichern", "Save"},
    {"stale question default", "Neu laden", "Reload"},
    {"import outcome, one and several",
     "1 Eintrag wird importiert. Ausgelassen: 2 Zeilen ohne Schlüssel (Zeilen 3, 7). 1 Feld wird ersetzt.",
     "1 entry will be imported. Left out: 2 rows without a key (rows 3, 7). 1 field will be replaced."},
};

// Finds the button by its object name. A missing one yields a text such as "(no copyKeyButton)",
// which matches no expected text, so it appears in the failure message instead of crashing the
// test on a null pointer.
QString ButtonText(const QWidget* window, const char* name, bool tip = false)
{
    const auto* button = window->findChild<QToolButton*>(QLatin1String(name));
    return !button ? QStringLiteral("(no %1)").arg(QLatin1String(name)) : tip ? button->toolTip() : button->text();
}

// The text comes back with its & shortcut mark, so kTexts has to spell it too, as in "&Delete
// entry".
QString ActionText(const QWidget* window, const char* name)
{
    const auto* action = window->findChild<QAction*>(QLatin1String(name));
    return action ? action->text() : QStringLiteral("(no %1)").arg(QLatin1String(name));
}

} // namespace

class EnglishTest final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // German first: the English catalogue, once in, stays for the rest of the run.
    void withoutCatalogueTheWindowsSpeakGerman();
    void withTheEnglishCatalogueTheySpeakEnglish();

private:
    // What the main window, the entry dialog (adding, then editing) and the
    // texts without a window show now, by the names of kTexts.
    QMap<QString, QString> shownTexts();
    // Every text of kTexts that `shown` does not say as `language` says it.
    static QStringList mismatches(const QMap<QString, QString>& shown, bool english);

    // One folder with one set of files serves both tests, so the two runs differ in the installed
    // catalogue and not in the data. It is removed with the test object.
    QTemporaryDir dir_;
};

void EnglishTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    WriteBytes(dir_.filePath(QStringLiteral("keyhoard.ini")), kListFile);
    WriteBytes(dir_.filePath(QStringLiteral("keylist.txt")), kKeyFile);
    SetProgramFolder(dir_.path());
}

void EnglishTest::cleanupTestCase()
{
    SetProgramFolder(QString());
}

// Builds its windows anew on each call, so their texts are made with whatever catalogue is
// installed at that moment. If the main window does not appear, the map comes back empty and
// mismatches() reports each text as not shown.
QMap<QString, QString> EnglishTest::shownTexts()
{
    QMap<QString, QString> shown;
    MainWindow main(QStringList{dir_.filePath(QStringLiteral("keyhoard.ini"))});
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        return shown;
    shown[QStringLiteral("main window title")] = main.windowTitle();
    const auto* fileMenu = main.findChild<QMenu*>(QStringLiteral("fileMenu"));
    // A missing menu, tab bar or filter gives an empty string; no expected text is empty, so this
    // too ends as a mismatch.
    shown[QStringLiteral("file menu")] = fileMenu ? fileMenu->title() : QString();
    shown[QStringLiteral("add button")] = ButtonText(&main, "addRecordButton");
    shown[QStringLiteral("copy button hint")] = ButtonText(&main, "copyKeyButton", true);
    shown[QStringLiteral("delete item")] = ActionText(&main, "deleteItem");
    const auto* tabs = main.findChild<QTabBar*>(QStringLiteral("groupTabs"));
    // Tab 0 is the one for all groups; the groups of the list file follow, so tab 1 is Büro.
    // tabText() gives an empty string for a tab that does not exist.
    shown[QStringLiteral("all tab")] = tabs ? tabs->tabText(0) : QString();
    shown[QStringLiteral("group tab")] = tabs ? tabs->tabText(1) : QString();
    const auto* filter = main.findChild<QLineEdit*>(QStringLiteral("quickFilter"));
    shown[QStringLiteral("filter placeholder")] = filter ? filter->placeholderText() : QString();

    // Declared after `main`, the dialog is destroyed before it, as a child on the stack must be:
    // otherwise the parent would delete it first. It is never shown, since its texts can be read
    // without that.
    EntryDialog entry(&main, main.list(), dir_.path());
    shown[QStringLiteral("entry title")] = entry.windowTitle();
    shown[QStringLiteral("entry save button")] = entry.saveButton->text();
    shown[QStringLiteral("entry caption from the key file")] = entry.manufacturerBox->accessibleName();
    shown[QStringLiteral("entry group caption")] = entry.groupBox->accessibleName();
    shown[QStringLiteral("entry upper-case hint")] = entry.upperCaseCheck->toolTip();
    // Turns the same dialog from adding to editing, which changes its title and save button. The
    // texts for adding must therefore be read before this call.
    entry.EditRecord(1, KeyRecord{});
    shown[QStringLiteral("edit title")] = entry.windowTitle();
    shown[QStringLiteral("edit save button")] = entry.saveButton->text();

    shown[QStringLiteral("stale question default")] = ReloadCaption();
    // An outcome filled in by hand, without any import. One record, two rows and one field make
    // the sentence use singular and plural forms together, and rows 3 and 7 are the two counted in
    // WithoutKey.
    CsvOutcome outcome;
    outcome.Records = 1;
    outcome.WithoutKey = 2;
    outcome.LeftOutRows = {{3, LeftOut::WithoutKey}, {7, LeftOut::WithoutKey}};
    outcome.ChangedCells = 1;
    shown[QStringLiteral("import outcome, one and several")] = CsvOutcomeText(outcome, false);
    return shown;
}

// Goes through kTexts rather than `shown`, so a text that was never collected is noticed. It
// gathers all differences for one message; a German button in the English run reads: add button:
// "Hinzufügen", expected "Add".
QStringList EnglishTest::mismatches(const QMap<QString, QString>& shown, bool english)
{
    QStringList wrong;
    for (const ShownText& text : kTexts) {
        const QString expected = QString::fromUtf8(english ? text.english : text.german);
        const QString actual = shown.value(QString::fromUtf8(text.where), QStringLiteral("(not shown)"));
        // The three-argument arg() replaces all marks in one pass, so a % sign followed by a digit
        // inside a shown text is left alone.
        if (actual != expected)
            wrong << QStringLiteral("%1: \"%2\", expected \"%3\"").arg(QString::fromUtf8(text.where), actual, expected);
    }
    return wrong;
}

void EnglishTest::withoutCatalogueTheWindowsSpeakGerman()
{
    // No translator is installed here, so the windows show the texts they have without a
    // catalogue. Qt Test runs the slots in the order they are declared, which is what keeps this
    // one first.
    const QStringList wrong = mismatches(shownTexts(), false);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

void EnglishTest::withTheEnglishCatalogueTheySpeakEnglish()
{
    // Installed before shownTexts() creates its windows, so these are built with English in place.
    // If the catalogue cannot be installed, the test stops here instead of listing nearly each
    // text as wrong.
    QVERIFY(InstallProgramTexts(*qApp, UiLanguage::English, {QStringLiteral("keyhoards")}));
    const QStringList wrong = mismatches(shownTexts(), true);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

QTEST_MAIN(EnglishTest)
#include "tst_english.moc"
