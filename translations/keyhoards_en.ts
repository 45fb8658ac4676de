<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de_DE">
<context>
    <name>ColumnCaption</name>
    <message>
        <source>id</source>
        <translation>Id</translation>
    </message>
    <message>
        <source>Gruppe</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Hersteller</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>Programm</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Schlüssel</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Bemerkung</source>
        <translation>Remark</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Aufruf: keyhoards [OPTION]... [--] [LISTENDATEI]
Führt Listen von Software-Schlüsseln und übergibt einen Schlüssel an das
Programm, das ihn verlangt.

  LISTENDATEI     die Liste (*.ini), die geöffnet wird; fehlt sie oder gibt
                  es sie nicht, öffnet keyhoards die Standardliste
  -h, --help      diese Hilfe zeigen und beenden
  -V, --version   die Version zeigen und beenden
  --merge-conflicts LISTENDATEI
                  die Konfliktkopien von Syncthing, Nextcloud/ownCloud und
                  Dropbox neben der Liste zusammenführen, ohne Fenster und
                  ohne etwas zu verwerfen, dann beenden
  --              Ende der Optionen: danach darf der Name der Listendatei
                  mit &quot;-&quot; beginnen
Optionen der Oberfläche wie -platform NAME gibt keyhoards an Qt weiter.

Die Standardliste keyhoard.ini liegt im Programmordner
</source>
        <translation>Usage: keyhoards [OPTION]... [--] [LISTFILE]
Keeps lists of software keys and hands a key to the program that asks
for it.

  LISTFILE        the list (*.ini) to open; when it is missing or does not
                  exist, keyhoards opens the default list
  -h, --help      show this help and exit
  -V, --version   show the version and exit
  --merge-conflicts LISTFILE
                  merge the conflict copies of Syncthing, Nextcloud/ownCloud and
                  Dropbox beside the list, without a window and without
                  discarding anything, then exit
  --              end of options: the list file&apos;s name may then start
                  with &quot;-&quot;
User interface options such as -platform NAME are passed on to Qt.

The default list keyhoard.ini lies in the program folder
</translation>
    </message>
    <message>
        <source>oder, wenn sie dort fehlt, im Datenordner des Benutzers
</source>
        <translation>or, when it is missing there, in the user&apos;s data folder
</translation>
    </message>
    <message>
        <source>Gibt es sie auch dort nicht, kopiert keyhoards die Beispielliste aus dem
ersten dieser Ordner, der sie enthält, in den Datenordner:
</source>
        <translation>When it is not there either, keyhoards copies the sample list from the
first of these folders that holds it into the data folder:
</translation>
    </message>
    <message>
        <source>Mehr dazu: man keyhoards
</source>
        <translation>More: man keyhoards
</translation>
    </message>
    <message>
        <source>Keine Konfliktkopie gefunden.
</source>
        <translation>No conflict copy found.
</translation>
    </message>
    <message>
        <source>keyhoards: --merge-conflicts verlangt genau eine Listendatei (Hilfe: keyhoards --help)
</source>
        <translation>keyhoards: --merge-conflicts needs exactly one list file (help: keyhoards --help)
</translation>
    </message>
</context>
<context>
    <name>ConflictBar</name>
    <message>
        <source>Zusammenführen…</source>
        <translation>Merge…</translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Später</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>%1 hat am %2 die Konfliktkopie „%3“ hinterlassen (%4).</source>
        <translation>%1 left the conflict copy “%3” on %2 (%4).</translation>
    </message>
    <message>
        <source>Listendatei</source>
        <translation>list file</translation>
    </message>
    <message>
        <source>Schlüsseldatei</source>
        <translation>key file</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>Controls</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Datei auswählen</source>
        <translation>Choose file</translation>
    </message>
</context>
<context>
    <name>CsvImportDialog</name>
    <message>
        <source>CSV-Datei importieren</source>
        <translation>Import CSV file</translation>
    </message>
    <message>
        <source>Vorschau der ersten Zeilen</source>
        <translation>Preview of the first rows</translation>
    </message>
    <message>
        <source>Datei:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>Datei lesen</source>
        <translation>Reading the file</translation>
    </message>
    <message>
        <source>Trennzeichen:</source>
        <translation>Separator:</translation>
    </message>
    <message>
        <source>Komma</source>
        <translation>Comma</translation>
    </message>
    <message>
        <source>Semikolon</source>
        <translation>Semicolon</translation>
    </message>
    <message>
        <source>Tabulator</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Zeichensatz:</source>
        <translation>Encoding:</translation>
    </message>
    <message>
        <source>&amp;Erste Zeile enthält Spaltenüberschriften</source>
        <translation>&amp;First row holds column captions</translation>
    </message>
    <message>
        <source>Spalten</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>Gruppe:</source>
        <translation>Group:</translation>
    </message>
    <message>
        <source>Hersteller:</source>
        <translation>Manufacturer:</translation>
    </message>
    <message>
        <source>Programm:</source>
        <translation>Program:</translation>
    </message>
    <message>
        <source>Schlüssel:</source>
        <translation>Key:</translation>
    </message>
    <message>
        <source>Bemerkung (mehrere werden mit &quot;, &quot; verbunden):</source>
        <translation>Remark (several are joined with &quot;, &quot;):</translation>
    </message>
    <message>
        <source>Übernahme</source>
        <translation>Taking over</translation>
    </message>
    <message>
        <source>(keine)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>Gruppe für Zeilen ohne Gruppe:</source>
        <translation>Group for rows without a group:</translation>
    </message>
    <message>
        <source>&amp;Unbekannte Gruppen neu anlegen (sonst in diese Gruppe)</source>
        <translation>Create &amp;unknown groups (else into this group)</translation>
    </message>
    <message>
        <source>e&amp;rsetzen (Zeilenumbruch → Leerzeichen, ; → Komma, fremde Zeichen → ähnlicher Buchstabe oder ?)</source>
        <translation>&amp;replace (line break → space, ; → comma, foreign characters → similar letter or ?)</translation>
    </message>
    <message>
        <source>Zeile &amp;auslassen</source>
        <translation>&amp;leave the row out</translation>
    </message>
    <message>
        <source>Markierte Felder:</source>
        <translation>Marked fields:</translation>
    </message>
    <message>
        <source>Schlüssel, die schon in der Liste stehen, trotzdem ü&amp;bernehmen</source>
        <translation>&amp;Take keys that are already in the list</translation>
    </message>
    <message>
        <source>Seriennummer in GROSSBUCHSTABEN</source>
        <translation>Serial number in CAPITALS</translation>
    </message>
    <message>
        <source>CSV-Dateien (*.csv *.txt)</source>
        <translation>CSV files (*.csv *.txt)</translation>
    </message>
    <message>
        <source>alle Dateien (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Die Datei wird geprüft …</source>
        <translation>Checking the file …</translation>
    </message>
    <message>
        <source>Die Spalten %1 und %2 sehen beide nach Schlüsseln aus. Bitte prüfen, ob unter „Schlüssel:“ die richtige gewählt ist.</source>
        <translation>Columns %1 and %2 both look like keys. Please check that the right one is chosen under “Key:”.</translation>
    </message>
    <message>
        <source>Bitte eine Datei angeben</source>
        <translation>Please name a file</translation>
    </message>
</context>
<context>
    <name>CsvOutcomeText</name>
    <message>
        <source>(Zeile %1)</source>
        <translation>(row %1)</translation>
    </message>
    <message>
        <source>(Zeilen %1)</source>
        <translation>(rows %1)</translation>
    </message>
    <message>
        <source>Zeile %1: Anführungszeichen nicht geschlossen.</source>
        <translation>Row %1: quotation mark not closed.</translation>
    </message>
    <message>
        <source>Weitere %1 Anführungszeichen nicht geschlossen.</source>
        <translation>%1 more quotation marks not closed.</translation>
    </message>
    <message>
        <source>1 Eintrag wurde importiert.</source>
        <translation>1 entry was imported.</translation>
    </message>
    <message>
        <source>%1 Einträge wurden importiert.</source>
        <translation>%1 entries were imported.</translation>
    </message>
    <message>
        <source>1 Eintrag wird importiert.</source>
        <translation>1 entry will be imported.</translation>
    </message>
    <message>
        <source>%1 Einträge werden importiert.</source>
        <translation>%1 entries will be imported.</translation>
    </message>
    <message>
        <source>1 Zeile ohne Schlüssel</source>
        <translation>1 row without a key</translation>
    </message>
    <message>
        <source>%1 Zeilen ohne Schlüssel</source>
        <translation>%1 rows without a key</translation>
    </message>
    <message>
        <source>1 Schlüssel steht schon in der Liste</source>
        <translation>1 key already in the list</translation>
    </message>
    <message>
        <source>%1 Schlüssel stehen schon in der Liste</source>
        <translation>%1 keys already in the list</translation>
    </message>
    <message>
        <source>1 Zeile mit einem Feld, das die Liste nicht speichern kann</source>
        <translation>1 row with a field the list cannot store</translation>
    </message>
    <message>
        <source>%1 Zeilen mit einem Feld, das die Liste nicht speichern kann</source>
        <translation>%1 rows with a field the list cannot store</translation>
    </message>
    <message>
        <source>1 Feld ersetzt.</source>
        <translation>1 field replaced.</translation>
    </message>
    <message>
        <source>%1 Felder ersetzt.</source>
        <translation>%1 fields replaced.</translation>
    </message>
    <message>
        <source>1 Feld wird ersetzt.</source>
        <translation>1 field will be replaced.</translation>
    </message>
    <message>
        <source>%1 Felder werden ersetzt.</source>
        <translation>%1 fields will be replaced.</translation>
    </message>
    <message>
        <source>1 Schlüssel in Großbuchstaben umgewandelt.</source>
        <translation>1 key changed to capitals.</translation>
    </message>
    <message>
        <source>%1 Schlüssel in Großbuchstaben umgewandelt.</source>
        <translation>%1 keys changed to capitals.</translation>
    </message>
    <message>
        <source>1 Schlüssel wird in Großbuchstaben umgewandelt.</source>
        <translation>1 key will be changed to capitals.</translation>
    </message>
    <message>
        <source>%1 Schlüssel werden in Großbuchstaben umgewandelt.</source>
        <translation>%1 keys will be changed to capitals.</translation>
    </message>
    <message>
        <source>Ausgelassen: %1.</source>
        <translation>Left out: %1.</translation>
    </message>
    <message>
        <source>Neue Gruppen: %1.</source>
        <translation>New groups: %1.</translation>
    </message>
</context>
<context>
    <name>CsvPreviewTable</name>
    <message>
        <source>Die Liste kann dieses Feld so nicht speichern (Semikolon, Zeilenumbruch oder ein Zeichen außerhalb von Windows-1252).</source>
        <translation>The list cannot store this field as it is (semicolon, line break or a character outside Windows-1252).</translation>
    </message>
    <message>
        <source>Spalte %1</source>
        <translation>Column %1</translation>
    </message>
    <message>
        <source>In der Datei: %1</source>
        <translation>In the file: %1</translation>
    </message>
    <message>
        <source>Wird ausgelassen: kein Schlüssel</source>
        <translation>Left out: no key</translation>
    </message>
    <message>
        <source>Wird ausgelassen: der Schlüssel steht schon in der Liste</source>
        <translation>Left out: the key is already in the list</translation>
    </message>
    <message>
        <source>Wird ausgelassen: ein Feld, das die Liste nicht speichern kann</source>
        <translation>Left out: a field the list cannot store</translation>
    </message>
    <message>
        <source>(keine)</source>
        <translation>(none)</translation>
    </message>
</context>
<context>
    <name>EntryDialog</name>
    <message>
        <source>Seriennummer hinzufügen</source>
        <translation>Add serial number</translation>
    </message>
    <message>
        <source>Gruppe</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Seriennummer in GROSSBUCHSTABEN</source>
        <translation>Serial number in CAPITALS</translation>
    </message>
    <message>
        <source>Nach Verlassen des Feldes Schlüssel werden kleine Buchstaben in GROSSE umgewandelt</source>
        <translation>On leaving the key field, small letters are changed to CAPITALS</translation>
    </message>
    <message>
        <source>Felder nicht löschen</source>
        <translation>Keep the fields</translation>
    </message>
    <message>
        <source>Eingabe bleibt erhalten</source>
        <translation>The input stays</translation>
    </message>
    <message>
        <source>MS-Lizenz</source>
        <translation>MS licence</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Ausführen</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Eintrag bearbeiten</source>
        <translation>Edit entry</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Er wurde dort gelöscht. „Trotzdem speichern“ fügt ihn als neuen Eintrag hinzu.</source>
        <translation>It was deleted there. “Save anyway” adds it as a new entry.</translation>
    </message>
    <message>
        <source>gespeichert: </source>
        <translation>stored: </translation>
    </message>
    <message>
        <source>%1: hier %2 – dort %3</source>
        <translation>%1: here %2 – there %3</translation>
    </message>
    <message>
        <source>(leer)</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <source>(keine)</source>
        <translation>(none)</translation>
    </message>
</context>
<context>
    <name>ExportDialog</name>
    <message>
        <source>Exportieren</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Einträge</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>alle der Registerkarte (%1)</source>
        <translation>all of the tab (%1)</translation>
    </message>
    <message>
        <source>die ausgewählten (%1)</source>
        <translation>the selected ones (%1)</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>CSV (UTF-8, für Tabellenprogramme)</source>
        <translation>CSV (UTF-8, for spreadsheets)</translation>
    </message>
    <message>
        <source>CSV mit Semikolon (für deutsche Tabellenprogramme)</source>
        <translation>CSV with semicolons (for German spreadsheets)</translation>
    </message>
    <message>
        <source>Importformat (Schlüssel, Tabulator, Bemerkung)</source>
        <translation>Import format (key, tab, remark)</translation>
    </message>
    <message>
        <source>&amp;Datei:</source>
        <translation>&amp;File:</translation>
    </message>
    <message>
        <source>Exportieren nach</source>
        <translation>Export to</translation>
    </message>
    <message>
        <source>CSV-Dateien (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>alle Dateien (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Text-Dateien (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>Bitte eine Datei angeben</source>
        <translation>Please name a file</translation>
    </message>
    <message>
        <source>%1 existiert. Überschreiben?</source>
        <translation>%1 exists. Replace it?</translation>
    </message>
    <message>
        <source>Achtung: Die Datei enthält die Schlüssel im Klartext. Jeder, der sie lesen kann, kann sie verwenden.</source>
        <translation>Caution: the file holds the keys in plain text. Anyone who can read it can use them.</translation>
    </message>
</context>
<context>
    <name>FieldCheck</name>
    <message>
        <source>Das Zeichen ; ist in den Feldern nicht erlaubt</source>
        <translation>The character ; is not allowed in the fields</translation>
    </message>
</context>
<context>
    <name>FileChooser</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ini-Datei (*.ini)</source>
        <translation>INI file (*.ini)</translation>
    </message>
    <message>
        <source>alle Dateien (*)</source>
        <translation>all files (*)</translation>
    </message>
    <message>
        <source>Ini-Dateien (*.ini)</source>
        <translation>INI files (*.ini)</translation>
    </message>
    <message>
        <source>Text-Dateien (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>Alle Dateien (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>ImportDialog</name>
    <message>
        <source>Datei-Import</source>
        <translation>File import</translation>
    </message>
    <message>
        <source>Datei:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>Trennung</source>
        <translation>Separator</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Semikolon</source>
        <translation>Semicolon</translation>
    </message>
    <message>
        <source>Komma</source>
        <translation>Comma</translation>
    </message>
    <message>
        <source>zusätzliche Informationen</source>
        <translation>Additional information</translation>
    </message>
    <message>
        <source>Hersteller</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>Programm</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Bemerkung</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>Gruppe</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Seriennummer in GROSSBUCHSTABEN</source>
        <translation>Serial number in CAPITALS</translation>
    </message>
    <message>
        <source>Nach Verlassen des Feldes Schlüssel werden kleine Buchstaben in GROSSE umgewandelt</source>
        <translation>On leaving the key field, small letters are changed to CAPITALS</translation>
    </message>
</context>
<context>
    <name>ListSettingsDialog</name>
    <message>
        <source>(ohne Gruppe)</source>
        <translation>(no group)</translation>
    </message>
    <message>
        <source>(ohne Namen)</source>
        <translation>(no name)</translation>
    </message>
    <message>
        <source>Liste bearbeiten</source>
        <translation>Edit list</translation>
    </message>
    <message>
        <source>&amp;Titel</source>
        <translation>&amp;Title</translation>
    </message>
    <message>
        <source>Ausgabe in Fenster</source>
        <translation>Output window</translation>
    </message>
    <message>
        <source>Eintrag bearbeiten</source>
        <translation>Edit entry</translation>
    </message>
    <message>
        <source>&amp;Doppelklick</source>
        <translation>&amp;Double-click</translation>
    </message>
    <message>
        <source>Tabulator zwischen den Blöcken</source>
        <translation>Tab between the blocks</translation>
    </message>
    <message>
        <source>nichts zwischen den Blöcken</source>
        <translation>Nothing between the blocks</translation>
    </message>
    <message>
        <source>Schlüssel wie er steht, mit Bindestrichen</source>
        <translation>Key as it stands, with dashes</translation>
    </message>
    <message>
        <source>Eintippe&amp;n</source>
        <translation>T&amp;yping</translation>
    </message>
    <message>
        <source>Gruppe &amp;hinzufügen</source>
        <translation>&amp;Add group</translation>
    </message>
    <message>
        <source>Gruppe &amp;entfernen</source>
        <translation>&amp;Remove group</translation>
    </message>
    <message>
        <source>&amp;Gruppen</source>
        <translation>&amp;Groups</translation>
    </message>
    <message>
        <source>Gruppen</source>
        <translation>Groups</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Name</translation>
    </message>
    <message>
        <source>&amp;Programm</source>
        <translation>&amp;Program</translation>
    </message>
    <message>
        <source>P&amp;arameter</source>
        <translation>Para&amp;meters</translation>
    </message>
    <message>
        <source>Befehlszeile: %1</source>
        <translation>Command line: %1</translation>
    </message>
    <message>
        <source>Parameter: %1</source>
        <translation>Parameters: %1</translation>
    </message>
    <message>
        <source>Gruppe %1</source>
        <translation>Group %1</translation>
    </message>
    <message>
        <source>Die Gruppe „%1“ enthält noch Einträge und kann nicht entfernt werden.</source>
        <translation>The group “%1” still holds entries and cannot be removed.</translation>
    </message>
    <message>
        <source>Programm wählen</source>
        <translation>Choose program</translation>
    </message>
    <message>
        <source>alle Dateien (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Das Zeichen „%1“ in %2 kann in der Listendatei nicht gespeichert werden.</source>
        <translation>The character “%1” in %2 cannot be stored in the list file.</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>„%1“</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Gruppe „%1“</source>
        <translation>group “%1”</translation>
    </message>
    <message>
        <source>Programm von %1</source>
        <translation>Program of %1</translation>
    </message>
    <message>
        <source>Parameter von %1</source>
        <translation>Parameters of %1</translation>
    </message>
    <message>
        <source>Parameter von %1: %2</source>
        <translation>Parameters of %1: %2</translation>
    </message>
</context>
<context>
    <name>ListView</name>
    <message>
        <source>Serien-Nummern (%1)</source>
        <translation>Serial Numbers (%1)</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Filter (Strg+F)</source>
        <translation>Filter (Ctrl+F)</translation>
    </message>
    <message>
        <source>Nur Zeilen zeigen, die den Text enthalten (Esc: alle zeigen)</source>
        <translation>Show only rows that hold the text (Esc: show all)</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Doppelte Schlüssel: %1 Einträge</source>
        <translation>Duplicate keys: %1 entries</translation>
    </message>
    <message>
        <source>Liste wird geladen …</source>
        <translation>Loading list …</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>hinzufügen</source>
        <translation>Add entry</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>bearbeiten</source>
        <translation>Edit entry</translation>
    </message>
    <message>
        <source>Eintippen</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Schlüssel in das zuletzt aktive Fenster eines anderen Programms tippen</source>
        <translation>Type the key into the last active window of another program</translation>
    </message>
    <message>
        <source>Sortieren</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>sortieren</source>
        <translation>Sort the list</translation>
    </message>
    <message>
        <source>Zwischenablage</source>
        <translation>Clipboard</translation>
    </message>
    <message>
        <source>Schlüssel in die Zwischenablage kopieren</source>
        <translation>Copy the key to the clipboard</translation>
    </message>
    <message>
        <source>Ausgabe in Fenster</source>
        <translation>Output window</translation>
    </message>
    <message>
        <source>Schlüssel in Kopierfenster ausgeben</source>
        <translation>Show the key in the copy window</translation>
    </message>
    <message>
        <source>Importieren</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Daten importieren</source>
        <translation>Import data</translation>
    </message>
    <message>
        <source>&amp;Neu</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Ö&amp;ffnen</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Importieren</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>&amp;CSV-Datei importieren…</source>
        <translation>Import &amp;CSV file…</translation>
    </message>
    <message>
        <source>E&amp;xportieren…</source>
        <translation>E&amp;xport…</translation>
    </message>
    <message>
        <source>&amp;Liste bearbeiten…</source>
        <translation>Edit &amp;list…</translation>
    </message>
    <message>
        <source>Konfliktkopien &amp;zusammenführen…</source>
        <translation>&amp;Merge conflict copies…</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Rückgängig</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Schlüssel in Zwischenablage</source>
        <translation>&amp;Copy key to clipboard</translation>
    </message>
    <message>
        <source>Ein&amp;tippen</source>
        <translation>&amp;Type key</translation>
    </message>
    <message>
        <source>Eintrag hinzufügen</source>
        <translation>Add entry</translation>
    </message>
    <message>
        <source>Eintrag &amp;löschen</source>
        <translation>&amp;Delete entry</translation>
    </message>
    <message>
        <source>Daten &amp;sortieren</source>
        <translation>&amp;Sort data</translation>
    </message>
    <message>
        <source>&amp;Doppelte Schlüssel</source>
        <translation>&amp;Duplicate keys</translation>
    </message>
    <message>
        <source>Programm-Update</source>
        <translation>Program update</translation>
    </message>
    <message>
        <source>&amp;Info über Keyhoard</source>
        <translation>&amp;About Keyhoard</translation>
    </message>
    <message>
        <source>&amp;Schlüssel kopieren</source>
        <translation>&amp;Copy key</translation>
    </message>
    <message>
        <source>&amp;Eintrag hinzufügen</source>
        <translation>&amp;Add entry</translation>
    </message>
    <message>
        <source>&amp;Eintrag bearbeiten</source>
        <translation>&amp;Edit entry</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>E&amp;xtras</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>Die Schlüsseldatei %1 fehlt. Soll sie angelegt werden?</source>
        <translation>The key file %1 is missing. Create it?</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>%1 – schreibgeschützt</source>
        <translation>%1 – read-only</translation>
    </message>
    <message>
        <source>CSV-Datei importieren</source>
        <translation>Import CSV file</translation>
    </message>
    <message>
        <source>Die Einträge werden importiert …</source>
        <translation>Importing the entries …</translation>
    </message>
    <message>
        <source>Die neuen Einträge werden angezeigt …</source>
        <translation>Showing the new entries …</translation>
    </message>
    <message>
        <source>Eintrag löschen?</source>
        <translation>Delete entry?</translation>
    </message>
    <message>
        <source>Einträge löschen?</source>
        <translation>Delete entries?</translation>
    </message>
    <message>
        <source>und %1 weitere</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>In &amp;Gruppe verschieben</source>
        <translation>&amp;Move to group</translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Kein Schlüssel steht mehr als einmal in der Liste.</source>
        <translation>No key is in the list more than once.</translation>
    </message>
    <message>
        <source>Liste wird geladen …</source>
        <translation>Loading list …</translation>
    </message>
</context>
<context>
    <name>MergeDialog</name>
    <message>
        <source>1 Eintrag</source>
        <translation>1 entry</translation>
    </message>
    <message>
        <source>%1 Einträge</source>
        <translation>%1 entries</translation>
    </message>
    <message>
        <source>Gruppe %1: %2</source>
        <translation>Group %1: %2</translation>
    </message>
    <message>
        <source>%1 (anders als auf der anderen Seite)</source>
        <translation>%1 (not as on the other side)</translation>
    </message>
    <message>
        <source>aus der Liste</source>
        <translation>from the list</translation>
    </message>
    <message>
        <source>aus der Kopie</source>
        <translation>from the copy</translation>
    </message>
    <message>
        <source>beide</source>
        <translation>both</translation>
    </message>
    <message>
        <source>Zusammenführen</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>Konfliktkopie „%1“ von %2, %3</source>
        <translation>Conflict copy “%1” from %2, %3</translation>
    </message>
    <message>
        <source>Nur in der Liste: 1 Eintrag, er bleibt erhalten.</source>
        <translation>Only in the list: 1 entry, it stays.</translation>
    </message>
    <message>
        <source>Nur in der Liste: %1, sie bleiben erhalten.</source>
        <translation>Only in the list: %1, they stay.</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Nur in der Kopie: 1 Gruppe, wird angefügt</source>
        <translation>Only in the copy: 1 group, will be appended</translation>
    </message>
    <message>
        <source>Nur in der Kopie: %1 Gruppen, werden angefügt</source>
        <translation>Only in the copy: %1 groups, will be appended</translation>
    </message>
    <message>
        <source>Nur in der Kopie: %1 &amp;übernehmen (neue Nummer, wo belegt)</source>
        <translation>Only in the copy: &amp;take %1 (new number where taken)</translation>
    </message>
    <message>
        <source>Gruppe</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Eintrag</source>
        <translation>Entry</translation>
    </message>
    <message>
        <source>Gleiche Nummer, anderer Inhalt: %1 (Unterschiede hervorgehoben)</source>
        <translation>Same number, other content: %1 (differences marked)</translation>
    </message>
    <message>
        <source>Nr.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Behalten</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>Fassung</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Hersteller</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>Programm</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Schlüssel</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Bemerkung</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>In der Liste</source>
        <translation>In the list</translation>
    </message>
    <message>
        <source>In der Kopie</source>
        <translation>In the copy</translation>
    </message>
    <message>
        <source>Behalten für Nr. %1</source>
        <translation>Keep for no. %1</translation>
    </message>
    <message>
        <source>Einstellungen, die sich unterscheiden:</source>
        <translation>Settings that differ:</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Bestätigung</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Serien-Nummern</source>
        <translation>Serial Numbers</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>MissingList</name>
    <message>
        <source>Die Listendatei „%1“ gibt es nicht.</source>
        <translation>The list file “%1” does not exist.</translation>
    </message>
    <message>
        <source>Bitte wählen Sie eine Liste.</source>
        <translation>Please choose a list.</translation>
    </message>
    <message>
        <source>Geöffnet wird stattdessen „%1“.</source>
        <translation>Opening “%1” instead.</translation>
    </message>
</context>
<context>
    <name>NewListDialog</name>
    <message>
        <source>Maximal 4 Spalten</source>
        <translation>At most 4 columns</translation>
    </message>
    <message>
        <source>%1 existiert. Überschreiben?</source>
        <translation>%1 exists. Replace it?</translation>
    </message>
    <message>
        <source>Neue Liste erstellen</source>
        <translation>Create new list</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Spalten</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>Spalten-Breiten</source>
        <translation>Column widths</translation>
    </message>
    <message>
        <source>Gruppen</source>
        <translation>Groups</translation>
    </message>
    <message>
        <source>Doppelklick</source>
        <translation>Double-click</translation>
    </message>
    <message>
        <source>Ausgabefenster</source>
        <translation>Output window</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Kein dateiname eingegeben</source>
        <translation>No file name entered</translation>
    </message>
    <message>
        <source>Kein Titel eingegeben</source>
        <translation>No title entered</translation>
    </message>
</context>
<context>
    <name>OutputWindow</name>
    <message>
        <source>Ausgabe</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Block %1</source>
        <translation>Block %1</translation>
    </message>
    <message>
        <source>Block %1 kopieren</source>
        <translation>Copy block %1</translation>
    </message>
    <message>
        <source>&amp;Einfügen</source>
        <translation>Co&amp;py</translation>
    </message>
    <message>
        <source>Spalte 1</source>
        <translation>Column 1</translation>
    </message>
    <message>
        <source>Spalte &amp;%1</source>
        <translation>Column &amp;%1</translation>
    </message>
    <message>
        <source>&amp;Schliessen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Eintippen</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Schlüssel in das zuletzt aktive Fenster eines anderen Programms tippen</source>
        <translation>Type the key into the last active window of another program</translation>
    </message>
</context>
<context>
    <name>ProgramOptions</name>
    <message>
        <source>überzähliges Argument „%1“</source>
        <translation>extra argument “%1”</translation>
    </message>
    <message>
        <source>Option „%1“ ohne Wert</source>
        <translation>option “%1” without a value</translation>
    </message>
    <message>
        <source>unbekannte Option „%1“</source>
        <translation>unknown option “%1”</translation>
    </message>
    <message>
        <source>Hilfe: %1 --help</source>
        <translation>help: %1 --help</translation>
    </message>
</context>
<context>
    <name>SameKeyQuestions</name>
    <message>
        <source>&amp;Trotzdem speichern</source>
        <translation>&amp;Save anyway</translation>
    </message>
    <message>
        <source>&amp;Zurück</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>1 Schlüssel der Importdatei steht schon in der Liste oder mehrfach in der Datei.</source>
        <translation>1 key of the import file is already in the list or more than once in the file.</translation>
    </message>
    <message>
        <source>%1 Schlüssel der Importdatei stehen schon in der Liste oder mehrfach in der Datei.</source>
        <translation>%1 keys of the import file are already in the list or more than once in the file.</translation>
    </message>
    <message>
        <source>Ü&amp;berspringen</source>
        <translation>&amp;Skip them</translation>
    </message>
    <message>
        <source>&amp;Alle importieren</source>
        <translation>Import &amp;all</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ShellOpen</name>
    <message>
        <source>Das System kann die angegebene Datei nicht finden.</source>
        <translation>The system cannot find the file specified.</translation>
    </message>
    <message>
        <source>Zugriff verweigert.</source>
        <translation>Access denied.</translation>
    </message>
    <message>
        <source>Für diese Datei ist diesem Vorgang kein Programm zugeordnet.</source>
        <translation>No program is associated with this file for this action.</translation>
    </message>
</context>
<context>
    <name>StaleQuestion</name>
    <message>
        <source>Neu laden</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Trotzdem speichern</source>
        <translation>Save anyway</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>StartDialog</name>
    <message>
        <source>Programm starten</source>
        <translation>Start program</translation>
    </message>
    <message>
        <source>Seriennummer</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Programm</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>&quot;-&quot; entfernen</source>
        <translation>Remove &quot;-&quot;</translation>
    </message>
</context>
<context>
    <name>StoreText</name>
    <message>
        <source>&apos;%1&apos; ist kein gültiger Integerwert</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>Datei nicht gefunden</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>Dateizugriff verweigert</source>
        <translation>File access denied</translation>
    </message>
    <message>
        <source>E/A-Fehler %1</source>
        <translation>I/O error %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Die Datei oder ihr Ordner existiert nicht</source>
        <translation>The file or its folder does not exist</translation>
    </message>
    <message>
        <source>Ein Teil des Pfades ist kein Ordner</source>
        <translation>Part of the path is not a folder</translation>
    </message>
    <message>
        <source>Keine Berechtigung für die Datei oder ihren Ordner</source>
        <translation>No permission for the file or its folder</translation>
    </message>
    <message>
        <source>Der Vorgang ist für diese Datei nicht erlaubt</source>
        <translation>The operation is not permitted for this file</translation>
    </message>
    <message>
        <source>Das Dateisystem ist nur zum Lesen eingehängt</source>
        <translation>The file system is mounted read-only</translation>
    </message>
    <message>
        <source>An dieser Stelle steht ein Ordner, keine Datei</source>
        <translation>There is a folder here, not a file</translation>
    </message>
    <message>
        <source>Auf dem Datenträger ist kein Platz mehr frei</source>
        <translation>There is no space left on the disk</translation>
    </message>
    <message>
        <source>Ihr Speicherkontingent auf diesem Datenträger ist erschöpft</source>
        <translation>Your quota on this disk is used up</translation>
    </message>
    <message>
        <source>Die Datei würde größer, als das System erlaubt</source>
        <translation>The file would grow larger than the system allows</translation>
    </message>
    <message>
        <source>Der Dateiname ist zu lang</source>
        <translation>The file name is too long</translation>
    </message>
    <message>
        <source>Der Datenträger meldet einen Lese- oder Schreibfehler</source>
        <translation>The disk reports a read or write error</translation>
    </message>
    <message>
        <source>Zu viele symbolische Verknüpfungen hintereinander, vielleicht ein Kreis</source>
        <translation>Too many symbolic links in a row, perhaps a loop</translation>
    </message>
    <message>
        <source>Die Datei wird gerade als Programm ausgeführt</source>
        <translation>The file is being run as a program</translation>
    </message>
    <message>
        <source>Die Datei hat zu viele Verknüpfungen</source>
        <translation>The file has too many links</translation>
    </message>
    <message>
        <source>Die Dateien liegen auf verschiedenen Datenträgern</source>
        <translation>The files lie on different disks</translation>
    </message>
    <message>
        <source>Die Datei wird gerade benutzt</source>
        <translation>The file is in use</translation>
    </message>
    <message>
        <source>Die Datei kann nicht gesperrt werden</source>
        <translation>The file cannot be locked</translation>
    </message>
    <message>
        <source>Die Datei ist gerade gesperrt</source>
        <translation>The file is locked at the moment</translation>
    </message>
    <message>
        <source>Das Gerät ist nicht erreichbar</source>
        <translation>The device cannot be reached</translation>
    </message>
    <message>
        <source>Auf dieses Gerät kann so nicht zugegriffen werden</source>
        <translation>This device cannot be accessed this way</translation>
    </message>
    <message>
        <source>Das Dateisystem unterstützt diesen Vorgang nicht</source>
        <translation>The file system does not support this operation</translation>
    </message>
    <message>
        <source>Zu viele Dateien sind gleichzeitig geöffnet</source>
        <translation>Too many files are open at once</translation>
    </message>
    <message>
        <source>Nicht genügend Arbeitsspeicher</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>Die Datei auf dem Netzlaufwerk ist nicht mehr gültig</source>
        <translation>The file on the network drive is no longer valid</translation>
    </message>
    <message>
        <source>In %1 kann nicht geschrieben werden</source>
        <translation>%1 cannot be written to</translation>
    </message>
    <message>
        <source>Der Wert für %1 in [%2] darf keinen Zeilenumbruch enthalten</source>
        <translation>The value for %1 in [%2] must not contain a line break</translation>
    </message>
    <message>
        <source>Der Name &apos;%1&apos; darf weder &apos;]&apos; noch &apos;=&apos; noch einen Zeilenumbruch enthalten</source>
        <translation>The name &apos;%1&apos; must contain neither &apos;]&apos; nor &apos;=&apos; nor a line break</translation>
    </message>
    <message>
        <source>Kein Argument für Format &apos;%1&apos;</source>
        <translation>No argument for format &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Format &apos;%1&apos; ungültig oder nicht kompatibel mit Argument</source>
        <translation>Format &apos;%1&apos; invalid or not compatible with argument</translation>
    </message>
    <message>
        <source>%1 ist ein Ordner, keine Listendatei.</source>
        <translation>%1 is a folder, not a list file.</translation>
    </message>
    <message>
        <source>%1 ist keine Listendatei.</source>
        <translation>%1 is not a list file.</translation>
    </message>
    <message>
        <source>Die Datei ist leer. Es wurde nichts importiert.</source>
        <translation>The file is empty. Nothing was imported.</translation>
    </message>
    <message>
        <source>Die Datei enthält keinen Text, sie ist keine CSV-Datei. Es wurde nichts importiert.</source>
        <translation>The file holds no text, it is not a CSV file. Nothing was imported.</translation>
    </message>
    <message>
        <source>Keine Spalte der Datei enthält Schlüssel. Es wurde nichts importiert.</source>
        <translation>No column of the file holds keys. Nothing was imported.</translation>
    </message>
    <message>
        <source>Die Konfliktkopie %1 ist keine Listendatei und bleibt, wie sie ist.</source>
        <translation>The conflict copy %1 is not a list file and stays as it is.</translation>
    </message>
    <message>
        <source>Die Konfliktkopie %1 enthält keinen Eintrag und bleibt, wie sie ist.</source>
        <translation>The conflict copy %1 holds no entry and stays as it is.</translation>
    </message>
    <message>
        <source>Der Eintrag %1 – %2 enthält einen Tabulator oder Zeilenumbruch und kann so nicht exportiert werden.</source>
        <translation>The entry %1 – %2 holds a tab or a line break and cannot be exported like this.</translation>
    </message>
    <message>
        <source>Die Schlüsseldatei %1 fehlt, ihre Sicherung %2 ist aber vorhanden. Benennen Sie die Sicherung in den Namen der Schlüsseldatei um.</source>
        <translation>The key file %1 is missing, but its backup %2 is there. Rename the backup to the key file&apos;s name.</translation>
    </message>
    <message>
        <source>Ein Feld enthält das Trennzeichen &quot;;&quot; oder einen Zeilenumbruch. So kann es nicht gespeichert werden.</source>
        <translation>A field holds the separator &quot;;&quot; or a line break. It cannot be saved like this.</translation>
    </message>
    <message>
        <source>Die Liste wird gerade von einem anderen Fenster geändert</source>
        <translation>The list is being changed by another window</translation>
    </message>
    <message>
        <source>Die Liste kann nicht gesperrt und darum nicht geändert werden. %1</source>
        <translation>The list cannot be locked and so cannot be changed. %1</translation>
    </message>
    <message>
        <source>Die Liste wurde inzwischen geändert</source>
        <translation>The list has been changed in the meantime</translation>
    </message>
    <message>
        <source>Der Eintrag wurde inzwischen an anderer Stelle geändert.</source>
        <translation>The entry has been changed elsewhere in the meantime.</translation>
    </message>
    <message>
        <source>Zeile %1 der Importdatei enthält das Trennzeichen &quot;%2&quot; in Schlüssel oder Bemerkung. Es wurde nichts importiert.</source>
        <translation>Line %1 of the import file holds the separator &quot;%2&quot; in key or remark. Nothing was imported.</translation>
    </message>
    <message>
        <source>Die Liste wird jetzt nach Hersteller,Programm sortiert</source>
        <translation>The list will now be sorted by manufacturer, program</translation>
    </message>
    <message>
        <source>Rückgängig ist nicht mehr möglich: die zusammengeführte Konfliktkopie liegt wieder neben der Liste.</source>
        <translation>Undo is no longer possible: the merged conflict copy lies beside the list again.</translation>
    </message>
    <message>
        <source>Rückgängig ist nicht mehr möglich: die Listendatei wurde inzwischen an anderer Stelle geändert.</source>
        <translation>Undo is no longer possible: the list file has been changed elsewhere in the meantime.</translation>
    </message>
    <message>
        <source>Rückgängig ist nicht mehr möglich: die Sicherungskopie der Schlüsseldatei wurde inzwischen geändert.</source>
        <translation>Undo is no longer possible: the backup of the key file has been changed in the meantime.</translation>
    </message>
    <message>
        <source>Rückgängig ist nicht mehr möglich: die Schlüsseldatei wurde inzwischen an anderer Stelle geändert.</source>
        <translation>Undo is no longer possible: the key file has been changed elsewhere in the meantime.</translation>
    </message>
    <message>
        <source>Der Schlüssel steht schon in der Liste: %1 – %2</source>
        <translation>The key is already in the list: %1 – %2</translation>
    </message>
    <message>
        <source>Der Schlüssel steht schon in der Liste: %1 – %2 (%3)</source>
        <translation>The key is already in the list: %1 – %2 (%3)</translation>
    </message>
    <message>
        <source>1 Zeile der Kopie ist kein Eintrag und bleibt in der Kopie</source>
        <translation>1 line of the copy is no entry and stays in the copy</translation>
    </message>
    <message>
        <source>%1 Zeilen der Kopie sind keine Einträge und bleiben in der Kopie</source>
        <translation>%1 lines of the copy are no entries and stay in the copy</translation>
    </message>
    <message>
        <source>1 Eintrag übernommen</source>
        <translation>1 entry taken over</translation>
    </message>
    <message>
        <source>%1 Einträge übernommen</source>
        <translation>%1 entries taken over</translation>
    </message>
    <message>
        <source>1 neue Nummer vergeben</source>
        <translation>1 new number given</translation>
    </message>
    <message>
        <source>%1 neue Nummern vergeben</source>
        <translation>%1 new numbers given</translation>
    </message>
    <message>
        <source>1 Eintrag doppelt behalten</source>
        <translation>1 entry kept twice</translation>
    </message>
    <message>
        <source>%1 Einträge doppelt behalten</source>
        <translation>%1 entries kept twice</translation>
    </message>
    <message>
        <source>1 Gruppe übernommen</source>
        <translation>1 group taken over</translation>
    </message>
    <message>
        <source>%1 Gruppen übernommen</source>
        <translation>%1 groups taken over</translation>
    </message>
    <message>
        <source>%1, %2, %3</source>
        <translation>%1, %2, %3</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>%1; von der Liste behalten: %2</source>
        <translation>%1; kept from the list: %2</translation>
    </message>
</context>
<context>
    <name>TypeResult</name>
    <message>
        <source>Eingetippt wurden %1 von %2 Blöcken.</source>
        <translation>%1 of %2 blocks were typed.</translation>
    </message>
    <message>
        <source>Der Schlüssel wurde eingetippt (1 Block).</source>
        <translation>The key was typed (1 block).</translation>
    </message>
    <message>
        <source>Der Schlüssel wurde eingetippt (%1 Blöcke).</source>
        <translation>The key was typed (%1 blocks).</translation>
    </message>
    <message>
        <source>Der Schlüssel ist leer; es wurde nichts eingetippt.</source>
        <translation>The key is empty; nothing was typed.</translation>
    </message>
    <message>
        <source>Es ist kein Fenster bekannt, in das der Schlüssel getippt werden kann. Klicken Sie zuerst in das Eingabefeld des anderen Programms und wählen Sie dann in keyhoards &quot;Eintippen&quot;.</source>
        <translation>No window is known to type the key into. First click into the input field of the other program, then choose &quot;Type&quot; in keyhoards.</translation>
    </message>
    <message>
        <source>In einer Wayland-Sitzung erreicht das Eintippen nur Fenster von X11-Programmen, und ein solches Fenster war zuletzt nicht aktiv. Es wurde nichts eingetippt.</source>
        <translation>In a Wayland session typing reaches only windows of X11 programs, and no such window was active last. Nothing was typed.</translation>
    </message>
    <message>
        <source>Das Fenster, in das der Schlüssel getippt werden sollte, ist inzwischen geschlossen. Es wurde nichts eingetippt.</source>
        <translation>The window the key was to be typed into has been closed meanwhile. Nothing was typed.</translation>
    </message>
    <message>
        <source>Das zuletzt aktive Fenster gehört zu keyhoards selbst. Es wurde nichts eingetippt.</source>
        <translation>The window active last belongs to keyhoards itself. Nothing was typed.</translation>
    </message>
    <message>
        <source>Das Fenster des anderen Programms hat innerhalb von 2 Sekunden keine Eingaben angenommen. Es wurde nichts eingetippt.</source>
        <translation>The other program&apos;s window accepted no input within 2 seconds. Nothing was typed.</translation>
    </message>
    <message>
        <source>Das Eintippen wurde angehalten, weil ein anderes Fenster aktiv wurde. </source>
        <translation>Typing was stopped because another window became active. </translation>
    </message>
    <message>
        <source>Das Eintippen wurde mit der Esc-Taste abgebrochen. </source>
        <translation>Typing was cancelled with the Esc key. </translation>
    </message>
    <message>
        <source>Das Zeichen &quot;%1&quot; lässt sich mit der aktuellen Tastaturbelegung nicht tippen. Es wurde nichts eingetippt.</source>
        <translation>The character &quot;%1&quot; cannot be typed with the current keyboard layout. Nothing was typed.</translation>
    </message>
    <message>
        <source>Eintippen ist nicht möglich: Es besteht keine Verbindung zu einem X-Server mit der Erweiterung XTEST.</source>
        <translation>Typing is not possible: there is no connection to an X server with the XTEST extension.</translation>
    </message>
    <message>
        <source>Eintippen ist in dieser Ausgabe von keyhoards nicht möglich: Sie wurde ohne die X11-Bibliotheken (libX11, libXtst) gebaut.</source>
        <translation>Typing is not possible in this build of keyhoards: it was built without the X11 libraries (libX11, libXtst).</translation>
    </message>
    <message>
        <source>Soll stattdessen das Ausgabefenster den Schlüssel in Blöcken zum Einfügen zeigen?</source>
        <translation>Should the output window show the key in blocks for pasting instead?</translation>
    </message>
</context>
<context>
    <name>UpdateCommand</name>
    <message>
        <source>Updates für dieses keyhoards kommen über die Paketverwaltung des Systems: der Programmordner %1 ist für Sie nicht beschreibbar.</source>
        <translation>Updates for this keyhoards come through the system&apos;s package manager: you cannot write to the program folder %1.</translation>
    </message>
    <message>
        <source>Dieses keyhoards gehört zum Paket %1. Updates kommen über die Paketverwaltung des Systems, auch wenn keyhoards als root läuft.</source>
        <translation>This keyhoards belongs to the package %1. Updates come through the system&apos;s package manager, even when keyhoards runs as root.</translation>
    </message>
</context>
<context>
    <name>UpdateRun</name>
    <message>
        <source>Updateverzeichnis</source>
        <translation>Update folder</translation>
    </message>
    <message>
        <source>Im Update-Verzeichnis %1 liegt keine %2</source>
        <translation>The update folder %1 holds no %2</translation>
    </message>
    <message>
        <source>Sie haben die aktuelle Version.</source>
        <translation>You have the current version.</translation>
    </message>
    <message>
        <source>Auf dem Aktualisierungs-Verzeichnis liegt eine neuere Programm-Datei. Soll diese jetzt aktualisiert werden?</source>
        <translation>The update folder holds a newer program file. Update to it now?</translation>
    </message>
</context>
</TS>
