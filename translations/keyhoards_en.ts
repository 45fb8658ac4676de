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
</TS>
