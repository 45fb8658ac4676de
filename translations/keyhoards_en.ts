<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de_DE">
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
