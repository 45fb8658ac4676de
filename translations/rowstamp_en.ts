<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de_DE">
<context>
    <name>Convert</name>
    <message>
        <source>Die Datei %1 hat bereits die Endung %2 und kann nicht umgestellt werden.</source>
        <translation>The file %1 already has the extension %2 and cannot be converted.</translation>
    </message>
    <message>
        <source>Die Datei %1 ist dieselbe Datei wie ihre Sicherung %2 und kann nicht umgestellt werden.</source>
        <translation>The file %1 is the same file as its backup %2 and cannot be converted.</translation>
    </message>
    <message>
        <source>Die alte Sicherung %1 kann nicht gelöscht werden.</source>
        <translation>The old backup %1 cannot be deleted.</translation>
    </message>
    <message>
        <source>Die Sicherung %1 kann nicht angelegt werden.</source>
        <translation>The backup %1 cannot be created.</translation>
    </message>
    <message>
        <source>Die umgestellte Datei kann nicht als %1 gespeichert werden; die Datei ist unverändert.</source>
        <translation>The converted file cannot be saved as %1; the file is unchanged.</translation>
    </message>
    <message>
        <source>Die Datei wurde umgestellt: %1 Zeilen. Die vorige Fassung liegt in %2.</source>
        <translation>The file was converted: %1 lines. The previous version is in %2.</translation>
    </message>
    <message>
        <source>Die Datei %1 sieht schon umgestellt aus: ihre erste Zeile beginnt mit &quot;id;&quot;. Noch einmal umgestellt, bekäme jede Zeile eine zweite Nummer. Trotzdem umstellen?</source>
        <translation>The file %1 looks converted already: its first line starts with &quot;id;&quot;. Converted again, every line would get a second number. Convert anyway?</translation>
    </message>
    <message>
        <source>Datei nicht gefunden</source>
        <translation>File not found</translation>
    </message>
</context>
<context>
    <name>ConverterWindow</name>
    <message>
        <source>Datei auswählen</source>
        <translation>Choose file</translation>
    </message>
    <message>
        <source>Ändern</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>Schliessen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Textdateien (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>alle Dateien (*)</source>
        <translation>all files (*)</translation>
    </message>
    <message>
        <source>Bestätigung</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>RowstampCommandLine</name>
    <message>
        <source>Aufruf: rowstamp [OPTION]...
Wandelt eine Schlüsseldatei des älteren Aufbaus (ohne Nummern) um: jede
Zeile bekommt vorn eine laufende Nummer, die Datei wird an ihrem Platz
ersetzt. Die Datei wird im Fenster gewählt; rowstamp nimmt keine
Dateinamen auf der Befehlszeile entgegen.

  -h, --help      diese Hilfe zeigen und beenden
  -V, --version   die Version zeigen und beenden
Optionen der Oberfläche wie -platform NAME gibt rowstamp an Qt weiter.

Mehr dazu: man rowstamp
</source>
        <translation>Usage: rowstamp [OPTION]...
Converts a key file of the older layout (without numbers): every line
gets a running number in front, and the file is replaced in its place.
The file is chosen in the window; rowstamp takes no file names on the
command line.

  -h, --help      show this help and exit
  -V, --version   show the version and exit
User interface options such as -platform NAME are passed on to Qt.

More: man rowstamp
</translation>
    </message>
</context>
</TS>
