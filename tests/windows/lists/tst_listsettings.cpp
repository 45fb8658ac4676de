// The list settings dialog on a real list file: what it shows, what it
// refuses, and that everything it does not show stays byte for byte.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "windowkit/Cp1252.h"
#include "windows/lists/ListSettingsDialog.h"
#include "store/KeyList.h"
#include "tests/support/GuiTestSupport.h"

namespace {

// A list file as a user's editor left it: a comment, an unknown section, an
// unknown entry, LF-only lines in one section and a start command.
const QByteArray kList = "; meine Liste\r\n"
                         "[Gruppen]\r\n1=B\xFCro\r\n2=Spiele\r\n3=Alt\r\n"
                         "[Spalten]\r\nKey=4\r\n1=30\r\n2=100\r\n3=110\r\n4=170\r\n5=90\r\n"
                         "[Fremd]\nwas=auch immer\n\n"
                         "[Optionen]\r\nDoppelklick=1\r\nTitel=Meine Schl\xFCssel\r\nFarbe=blau\r\n"
                         "[Start1]\r\nProgramm=/usr/bin/office\r\nParameter=-k %s\r\n"
                         "[Datei]\r\n1=keylist.txt\r\n";

// The second field of a record is its group number, so groups 1 and 3 hold one record each and
// group 2 holds none. The removal test depends on this spread.
const QByteArray kKeys = "id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n"
                         "1;1;Microsoft;Office;AAAAA;;\r\n"
                         "2;3;Alt;Alt;BBBBB;;\r\n";

} // namespace

// Qt Test runs all slots on one object and calls init() before each of them, so every test starts
// from freshly written files although list_ itself is reused.
class TestListSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    KeyList list_;

    // Both paths need dir_, so they may be used only once init() has made the folder.
    QString listPath() const { return dir_->filePath(QStringLiteral("liste.ini")); }
    QString keyPath() const { return dir_->filePath(QStringLiteral("keylist.txt")); }

    // Presses OK expecting an error box; returns its text. The dialog stays open.
    static QString okRefused(ListSettingsDialog& dialog)
    {
        QString text;
        // The handler has to be set up before the click, because click() returns only after the
        // error box has been closed. If no box appears, the returned text stays empty and the
        // caller's comparison fails.
        WhenModalOf<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            PressMessageBoxButton(box, QStringLiteral("OK"));
        });
        dialog.okButton->click();
        return text;
    }

private slots:
    void init()
    {
        // The assignment destroys the folder of the test before, and QTemporaryDir deletes its
        // files with it.
        dir_ = std::make_unique<QTemporaryDir>();
        WriteBytes(listPath(), kList);
        WriteBytes(keyPath(), kKeys);
        // Open comes last, since the list file names keylist.txt and both files should be in place
        // by then.
        list_.Open(ToPath(listPath()));
    }

    void showsTheListFile()
    {
        ListSettingsDialog dialog(nullptr, list_);
        QCOMPARE(dialog.titleEdit->text(), QStringLiteral("Meine Schlüssel"));
        QCOMPARE(dialog.doubleClick->currentText(), QStringLiteral("Ausgabe in Fenster"));
        // Three groups come from [Gruppen], and row 0 stands for records without a group. Row n is
        // therefore group n, which the other tests rely on when they select a row.
        QCOMPARE(dialog.groups->count(), 4);
        QCOMPARE(dialog.groups->item(0)->text(), QStringLiteral("(ohne Gruppe)"));
        QCOMPARE(dialog.groups->item(1)->text(), QStringLiteral("Büro"));
        QCOMPARE(dialog.groups->currentRow(), 1);
        QCOMPARE(dialog.program->text(), QStringLiteral("/usr/bin/office"));
        // The preview puts a sample key in place of %s, so "-k %s" turns into "-k ABCDE-12345".
        QCOMPARE(dialog.commandLine->text(), QStringLiteral("Befehlszeile: /usr/bin/office -k ABCDE-12345"));
        // Row 0 has no name of its own to edit, and the file has no [Start0] section, so its
        // program is empty.
        dialog.groups->setCurrentRow(0);
        QVERIFY(!dialog.name->isEnabled());
        QVERIFY(dialog.program->text().isEmpty());
    }

    // Saving what was shown unchanged leaves every byte where it was.
    void unchangedSaveKeepsTheFileByteForByte()
    {
        ListSettingsDialog dialog(nullptr, list_);
        dialog.okButton->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Comparing the whole file also covers the comment, the unknown section with its LF-only
        // lines and the unknown entry Farbe.
        QCOMPARE(ReadBytes(listPath()), kList);
    }

    void changesGoIntoTheFileAndTheRestStays()
    {
        ListSettingsDialog dialog(nullptr, list_);
        dialog.titleEdit->setText(QStringLiteral("Büro-Schlüssel"));
        dialog.doubleClick->setCurrentIndex(1);
        dialog.groups->setCurrentRow(2);
        // Typing over the selection emits textEdited, which setText() does not do. The row in the
        // group list has to follow while the user types.
        dialog.name->selectAll();
        QTest::keyClicks(dialog.name, QStringLiteral("Games"));
        QCOMPARE(dialog.groups->item(2)->text(), QStringLiteral("Games"));
        // Leaving the row before OK checks that the new name of group 2 is kept when another group
        // is shown.
        dialog.groups->setCurrentRow(0);
        dialog.program->setText(QStringLiteral("/bin/start"));
        dialog.parameter->setText(QStringLiteral("%s"));
        dialog.addGroup->click();
        // With rows 0 to 3 present the new group gets row 4, becomes the current one and takes its
        // default name from that number.
        QCOMPARE(dialog.groups->currentRow(), 4);
        QCOMPARE(dialog.name->text(), QStringLiteral("Gruppe 4"));
        dialog.okButton->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Changed entries stay on their lines, the new group follows the last entry of [Gruppen],
        // and [Start0], which the file did not have, is added at the end. Umlauts are written as
        // single bytes, ü as FC.
        QCOMPARE(ReadBytes(listPath()),
                 QByteArray("; meine Liste\r\n"
                            "[Gruppen]\r\n1=B\xFCro\r\n2=Games\r\n3=Alt\r\n4=Gruppe 4\r\n"
                            "[Spalten]\r\nKey=4\r\n1=30\r\n2=100\r\n3=110\r\n4=170\r\n5=90\r\n"
                            "[Fremd]\nwas=auch immer\n\n"
                            "[Optionen]\r\nDoppelklick=2\r\nTitel=B\xFCro-Schl\xFC" "ssel\r\nFarbe=blau\r\n"
                            "[Start1]\r\nProgramm=/usr/bin/office\r\nParameter=-k %s\r\n"
                            "[Datei]\r\n1=keylist.txt\r\n"
                            "[Start0]\r\nProgramm=/bin/start\r\nParameter=%s\r\n"));
        // The list follows at once.
        QCOMPARE(list_.Settings().Title, std::string("B\xFCro-Schl\xFCssel"));
        QCOMPARE(list_.Settings().DoubleClick, DoubleClickAction::Edit);
        QCOMPARE(list_.Settings().GroupNames.size(), size_t(4));
    }

    // The combo shows the two actions it offers; any other number the file
    // holds is shown as no choice and written back as it was, unless the user
    // picks an action.
    void doubleClickNumberShownAndKept()
    {
        struct Case {
            QByteArray inFile;
            int shown;        // combo index, -1 for none
            int picked;       // index the user picks, -1 to leave it
            QByteArray written;
        };
        // The combo index is the number in the file minus one: 1 shows index 0 and 2 shows index
        // 1. With 7 in the file nothing is selected; it is saved as 7 if left alone, but as 2 once
        // index 1 is picked.
        const Case cases[] = {
            {"1", 0, -1, "1"},
            {"2", 1, -1, "2"},
            {"7", -1, -1, "7"},
            {"0", -1, -1, "0"},
            {"-3", -1, -1, "-3"},
            {"7", -1, 1, "2"},
            {"2", 1, 0, "1"},
        };
        for (const Case& c : cases) {
            // The tag names the failing case, because one test function runs through the whole
            // table.
            const QByteArray tag = c.inFile + " picked " + QByteArray::number(c.picked);
            QByteArray before = kList;
            before.replace("Doppelklick=1\r\n", "Doppelklick=" + c.inFile + "\r\n");
            WriteBytes(listPath(), before);
            // The list has to be opened again after the file was rewritten, or the dialog would
            // show the values of the case before.
            list_.Open(ToPath(listPath()));
            ListSettingsDialog dialog(nullptr, list_);
            QVERIFY2(dialog.doubleClick->currentIndex() == c.shown, tag.constData());
            if (c.picked >= 0)
                dialog.doubleClick->setCurrentIndex(c.picked);
            // Changing the title as well makes every case a real save. Otherwise an OK that wrote
            // nothing would pass wherever the number stays the same.
            dialog.titleEdit->setText(QStringLiteral("Neu"));
            dialog.okButton->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // The expected bytes are built from the file as it was before the dialog, so a change
            // to any other line makes the comparison fail.
            QByteArray expected = before;
            expected.replace("Doppelklick=" + c.inFile + "\r\n", "Doppelklick=" + c.written + "\r\n");
            expected.replace("Titel=Meine Schl\xFCssel", "Titel=Neu");
            QVERIFY2(ReadBytes(listPath()) == expected, tag.constData());
            QVERIFY2(list_.Settings().DoubleClick == DoubleClickOfNumber(c.written.toInt()), tag.constData());
        }
    }

    // Each Eintippen choice is written on OK and shown again by the next dialog.
    void typingSeparatorChoiceIsSaved()
    {
        struct Case {
            int index;
            QByteArray entryBefore;   // in [Optionen] before the dialog opens
            QByteArray entryAfter;
        };
        // Index 0 is written as Tab, 1 as Nichts and 2 as Bindestrich. The last case starts from
        // Bindestrich, so that going to index 0 is a change too.
        const Case cases[] = {
            {2, "", "Trenner=Bindestrich\r\n"},
            {1, "", "Trenner=Nichts\r\n"},
            {0, "Trenner=Bindestrich\r\n", "Trenner=Tab\r\n"},
        };
        for (const Case& c : cases) {
            QByteArray before = kList;
            before.replace("[Optionen]\r\n", "[Optionen]\r\n" + c.entryBefore);
            WriteBytes(listPath(), before);
            list_.Open(ToPath(listPath()));
            {
                // The inner block destroys the first dialog before the second one is made.
                ListSettingsDialog dialog(nullptr, list_);
                auto* choice = dialog.findChild<QComboBox*>(QStringLiteral("typingSeparator"));
                QVERIFY(choice);
                // The choice must differ from the one shown at first, or the test would prove
                // nothing about saving.
                QVERIFY(choice->currentIndex() != c.index);
                choice->setCurrentIndex(c.index);
                QPushButton* ok = nullptr;
                for (QPushButton* button : dialog.findChildren<QPushButton*>())
                    if (button->text() == QStringLiteral("OK"))
                        ok = button;
                QVERIFY(ok);
                ok->click();
                QCOMPARE(dialog.result(), int(QDialog::Accepted));
            }
            const QByteArray after = ReadBytes(listPath());
            QVERIFY2(after.contains(c.entryAfter), after.constData());
            // An entry that was there before must be gone, so the new choice replaces it and does
            // not add a second Trenner line.
            QVERIFY(c.entryBefore.isEmpty() || !after.contains(c.entryBefore));
            // The list is not opened again here, so the second dialog shows what the list took
            // over on OK.
            ListSettingsDialog again(nullptr, list_);
            QCOMPARE(again.findChild<QComboBox*>(QStringLiteral("typingSeparator"))->currentIndex(), c.index);
        }
    }

    void parameterTheStartDialogCannotFillIsRefused()
    {
        ListSettingsDialog dialog(nullptr, list_);
        dialog.groups->setCurrentRow(2);
        dialog.parameter->setText(QStringLiteral("-k %d"));
        // The preview line reports the bad format at once, before OK is pressed.
        QVERIFY2(dialog.commandLine->text().startsWith(QStringLiteral("Parameter: Format '%d' ungültig")),
                 qPrintable(dialog.commandLine->text()));
        // Another group is selected before OK, so the check has to cover groups that are not on
        // show. The dialog then goes back to row 2, where the mistake is.
        dialog.groups->setCurrentRow(0);
        const QString text = okRefused(dialog);
        QVERIFY2(text.startsWith(QStringLiteral("Parameter von Gruppe „Spiele“: Format '%d'")), qPrintable(text));
        QCOMPARE(dialog.groups->currentRow(), 2);
        QVERIFY(dialog.result() != QDialog::Accepted);
        QCOMPARE(ReadBytes(listPath()), kList);
    }

    void textTheFileCannotHoldIsRefusedNamingTheCharacter()
    {
        ListSettingsDialog dialog(nullptr, list_);
        dialog.groups->setCurrentRow(1);
        dialog.name->setText(QStringLiteral("Büro ☃"));
        // setText() does not emit textEdited, so the signal is sent by hand to make the dialog
        // take the name as typed by the user.
        emit dialog.name->textEdited(dialog.name->text());
        const QString text = okRefused(dialog);
        QCOMPARE(text, QStringLiteral("Das Zeichen „☃“ in Gruppe „Büro ☃“ kann in der Listendatei nicht gespeichert werden."));
        QCOMPARE(ReadBytes(listPath()), kList);
    }

    // Only the last group goes, and only while no record lies in it.
    void onlyAnEmptyLastGroupIsRemoved()
    {
        ListSettingsDialog dialog(nullptr, list_);
        // Group 2 has no records, yet it cannot be removed because group 3 follows it.
        dialog.groups->setCurrentRow(2);
        QVERIFY(!dialog.removeGroup->isEnabled());
        dialog.groups->setCurrentRow(3);
        // The button is enabled although the last group holds a record. That is checked on the
        // click, which then shows the message.
        QVERIFY(dialog.removeGroup->isEnabled());
        QString said;
        WhenModalOf<QMessageBox>([&](QMessageBox* box) {
            said = box->text();
            PressMessageBoxButton(box, QStringLiteral("OK"));
        });
        dialog.removeGroup->click();
        QCOMPARE(said, QStringLiteral("Die Gruppe „Alt“ enthält noch Einträge und kann nicht entfernt werden."));
        QCOMPARE(dialog.groups->count(), 4);

        // The key file is rewritten while the dialog is open, without the record of group 3. The
        // next click succeeds, so the records are looked up at the time of the click.
        WriteBytes(keyPath(), "id;Gruppe\r\n1;1;Microsoft;Office;AAAAA;;\r\n");
        dialog.removeGroup->click();
        QCOMPARE(dialog.groups->count(), 3);
        // After the removal the selection moves to the group that is last now.
        QCOMPARE(dialog.groups->currentRow(), 2);
        dialog.okButton->click();
        const QByteArray written = ReadBytes(listPath());
        QVERIFY(!written.contains("3=Alt"));
        QVERIFY(written.contains("[Fremd]\nwas=auch immer\n\n"));
        QCOMPARE(list_.Settings().GroupNames.size(), size_t(2));
    }
};

QTEST_MAIN(TestListSettings)
#include "tst_listsettings.moc"
