<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ExistingInstancePage</name>
    <message>
        <location filename="../src/wizard/ExistingInstancePage.cpp" line="+39"/>
        <source>Existing Instance Found!</source>
        <translation>Vorhandene Installation gefunden!</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Update &gt;</source>
        <translation>Aktualisieren &gt;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>It seems you already have an instance of Corvane installed! If you wish to update, continue to the next page.&lt;br&gt;&lt;br&gt;If you want to &lt;b&gt;add custom mods&lt;/b&gt; that are excluded from syncing, browse the profile using the button below and add a &apos;!&apos; to the start of the file names of custom mods (e.g. !test.jar).</source>
        <translation>Es sieht so aus, als hättest du Corvane bereits installiert! Wenn du aktualisieren möchtest, fahre mit der nächsten Seite fort.&lt;br&gt;&lt;br&gt;Wenn du &lt;b&gt;eigene Mods hinzufügen&lt;/b&gt; möchtest, die vom Abgleich ausgenommen sind, öffne das Profil mit der Schaltfläche unten und setze ein „!“ an den Anfang der Dateinamen deiner eigenen Mods (z. B. !test.jar).</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Instance Tools</source>
        <translation>Werkzeuge für die Installation</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+60"/>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <location line="-57"/>
        <source>Asks first, then moves the profile folder to the trash and removes the installation from the Minecraft Launcher.</source>
        <translation>Fragt zuerst nach, verschiebt dann den Profilordner in den Papierkorb und entfernt die Installation aus dem Minecraft Launcher.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Opens the profile folder, where your own mods go.</source>
        <translation>Öffnet den Profilordner, in den deine eigenen Mods gehören.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Choose optional mods...</source>
        <translation>Optionale Mods wählen...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Shows the mods your server owner lets you leave out, to choose which are installed.</source>
        <translation>Zeigt die Mods, die du laut deinem Serverbetreiber weglassen darfst, damit du wählst, welche installiert werden.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Remove Corvane Profile</source>
        <translation>Corvane-Profil entfernen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Are you sure you want to remove the current profile?</source>
        <translation>Möchtest du das aktuelle Profil wirklich entfernen?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This will remove all client data including binds, map data and video settings!

What goes:
- the profile folder %1, files in it: %2, of them your own &quot;!&quot; files: %3
- the &quot;%4&quot; installation in the Minecraft Launcher

The folder is moved to the trash, from where you can restore it. Where the system has no trash for it, it is deleted.</source>
        <translation>Dabei werden alle Spieldaten entfernt, auch Tastenbelegungen, Kartendaten und Grafikeinstellungen!

Was entfernt wird:
- der Profilordner %1, Dateien darin: %2, davon deine eigenen „!“-Dateien: %3
- die Installation „%4“ im Minecraft Launcher

Der Ordner wird in den Papierkorb verschoben, aus dem du ihn wiederherstellen kannst. Wo das System keinen Papierkorb dafür hat, wird er gelöscht.</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>The profile folder %1 was moved to the trash; you can restore it from there.</source>
        <translation>Der Profilordner %1 wurde in den Papierkorb verschoben; von dort kannst du ihn wiederherstellen.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The profile folder %1 was deleted: the system has no trash for it.</source>
        <translation>Der Profilordner %1 wurde gelöscht: Das System hat keinen Papierkorb dafür.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Some files in %1 could not be deleted.</source>
        <translation>Einige Dateien in %1 konnten nicht gelöscht werden.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The folder could not be moved to the trash either. Close the game and every window that shows the folder, then try again.</source>
        <translation>Der Ordner konnte auch nicht in den Papierkorb verschoben werden. Schließe das Spiel und jedes Fenster, das den Ordner zeigt, und versuche es dann erneut.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The &quot;%1&quot; installation was removed from the Minecraft Launcher.</source>
        <translation>Die Installation „%1“ wurde aus dem Minecraft Launcher entfernt.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The Minecraft Launcher had no &quot;%1&quot; installation to remove.</source>
        <translation>Der Minecraft Launcher hatte keine Installation „%1“, die zu entfernen war.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The launcher profile entry could not be removed: %1</source>
        <translation>Der Eintrag im Launcher-Profil konnte nicht entfernt werden: %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Removed Profile</source>
        <translation>Profil entfernt</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Finished removing profile.</source>
        <translation>Das Profil wurde entfernt.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Profile Not Fully Removed</source>
        <translation>Profil nicht vollständig entfernt</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <location filename="../src/site/FileList.cpp" line="+218"/>
        <source>The sync site&apos;s file list is not signed (no files.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation>Die Dateiliste der Sync-Seite ist nicht signiert (keine files.minisig), aber dieses Programm nimmt nur ein vom Serverbetreiber signiertes Profil an.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s file list is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation>Die Signatur der Dateiliste der Sync-Seite ist ungültig: %1. Die Seite wurde möglicherweise manipuliert; frag den Serverbetreiber.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The sync site&apos;s file list is malformed: %1 (line %2).</source>
        <translation>Die Dateiliste der Sync-Seite ist fehlerhaft: %1 (Zeile %2).</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync site&apos;s file list is for another manifest than the one it served. The site may be in the middle of an update; try again in a few minutes.</source>
        <translation>Die Dateiliste der Sync-Seite gehört zu einem anderen Manifest als dem, das sie ausgeliefert hat. Die Seite wird vielleicht gerade aktualisiert; versuche es in ein paar Minuten erneut.</translation>
    </message>
</context>
<context>
    <name>FileSyncer</name>
    <message>
        <location filename="../src/core/FileSyncer.cpp" line="+75"/>
        <source>Could not delete the old mod %1: %2.</source>
        <translation>Die alte Mod %1 konnte nicht gelöscht werden: %2.</translation>
    </message>
</context>
<context>
    <name>FinishingUpPage</name>
    <message>
        <location filename="../src/wizard/FinishingUpPage.cpp" line="+11"/>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Sync has finished! To play:

1. Open the Minecraft Launcher.
2. In the list of installations beside the Play button, choose &quot;%1&quot;.
3. Press Play.

The Installations tab of the launcher lists &quot;%1&quot; too.</source>
        <translation>Der Abgleich ist abgeschlossen! So spielst du:

1. Öffne den Minecraft Launcher.
2. Wähle in der Liste der Installationen neben der Schaltfläche „Spielen“ die Installation „%1“.
3. Klicke auf „Spielen“.

Auch der Reiter „Installationen“ des Launchers führt „%1“ auf.</translation>
    </message>
</context>
<context>
    <name>FirstPage</name>
    <message>
        <location filename="../src/wizard/FirstPage.cpp" line="+17"/>
        <source>Preparation status</source>
        <translation>Vorbereitungsstatus</translation>
    </message>
</context>
<context>
    <name>HttpTransport</name>
    <message>
        <location filename="../src/net/HttpTransport.cpp" line="+42"/>
        <source>1 second</source>
        <translation>1 Sekunde</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the server&apos;s answer could not be read as HTTP</source>
        <translation>die Antwort des Servers konnte nicht als HTTP gelesen werden</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the server&apos;s answer has headers too long to be read</source>
        <translation>die Antwort des Servers hat zu lange Header, um gelesen zu werden</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the proxy %1 asks for a user name and password that this computer&apos;s proxy setting does not give (or gives wrongly)</source>
        <translation>der Proxy %1 verlangt einen Benutzernamen und ein Passwort, die die Proxy-Einstellung dieses Computers nicht (oder falsch) angibt</translation>
    </message>
    <message>
        <location line="+313"/>
        <source>the proxy %1 would not connect this computer to the sync server (it answered %2)</source>
        <translation>der Proxy %1 hat diesen Computer nicht mit dem Sync-Server verbunden (er antwortete %2)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>this build of the program cannot make secure (https) connections</source>
        <translation>diese Version des Programms kann keine sicheren (https) Verbindungen aufbauen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the proxy %1 that this computer&apos;s settings name could not be found</source>
        <translation>der in den Einstellungen dieses Computers genannte Proxy %1 wurde nicht gefunden</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the proxy %1 that this computer&apos;s settings name refused the connection (is it running?)</source>
        <translation>der in den Einstellungen dieses Computers genannte Proxy %1 hat die Verbindung abgelehnt (läuft er?)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>no connection to the proxy %1 could be made within %2</source>
        <translation>innerhalb von %2 kam keine Verbindung zum Proxy %1 zustande</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>no connection to the sync server at %1 could be made within %2 (is the address right, and can this computer reach it?)</source>
        <translation>innerhalb von %2 kam keine Verbindung zum Sync-Server unter %1 zustande (stimmt die Adresse, und kann dieser Computer ihn erreichen?)</translation>
    </message>
    <message>
        <location line="+205"/>
        <source>it did not arrive within %1</source>
        <translation>sie kam nicht innerhalb von %1 an</translation>
    </message>
</context>
<context>
    <name>Initialise</name>
    <message>
        <location filename="../src/core/SiteDocumentChain.cpp" line="+28"/>
        <source>Network error occurred and failed to fetch metadata

%1.

Corvane asked the sync server for %2, its list of mods.</source>
        <translation>Netzwerkfehler: Die Metadaten konnten nicht abgerufen werden

%1.

Corvane hat den Sync-Server nach %2 gefragt, seiner Liste der Mods.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync server&apos;s list of mods (%1) cannot be used: %2.</source>
        <translation>Die Liste der Mods des Sync-Servers (%1) ist nicht verwendbar: %2.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Malformed metadata

%1</source>
        <translation>Fehlerhafte Metadaten

%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Malformed metadata

%1

Refused line: %2</source>
        <translation>Fehlerhafte Metadaten

%1

Abgelehnte Zeile: %2</translation>
    </message>
    <message>
        <location line="+264"/>
        <source>Network error occurred and failed to fetch metadata

%1 (the site&apos;s &quot;%2&quot;).

Corvane asked the sync server for %3.</source>
        <translation>Netzwerkfehler: Die Metadaten konnten nicht abgerufen werden

%1 (die Datei „%2“ der Seite).

Corvane hat den Sync-Server nach %3 gefragt.</translation>
    </message>
</context>
<context>
    <name>InstallRecord</name>
    <message>
        <location filename="../src/core/InstallRecord.cpp" line="+74"/>
        <source>it has fewer than five fields</source>
        <translation>sie hat weniger als fünf Felder</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the SHA-256 is not 64 lower-case hex digits</source>
        <translation>der SHA-256 besteht nicht aus 64 kleingeschriebenen Hexadezimalziffern</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the size or the modification time is not a number</source>
        <translation>die Größe oder die Änderungszeit ist keine Zahl</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the file id is neither &quot;-&quot; nor two numbers</source>
        <translation>die Datei-ID ist weder „-“ noch zwei Zahlen</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the path is not valid UTF-8</source>
        <translation>der Pfad ist kein gültiges UTF-8</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the path %1 is no file the program installs: %2</source>
        <translation>der Pfad %1 ist keine Datei, die das Programm installiert: %2</translation>
    </message>
    <message>
        <location line="+85"/>
        <source>it is larger than %1 MB</source>
        <translation>sie ist größer als %1 MB</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its last line is cut short</source>
        <translation>ihre letzte Zeile ist abgeschnitten</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>its first line is not &quot;%1&quot;</source>
        <translation>ihre erste Zeile ist nicht „%1“</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the path %1 is there twice</source>
        <translation>der Pfad %1 steht zweimal darin</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Could not write the record of installed files %1: %2.</source>
        <translation>Die Liste der installierten Dateien %1 konnte nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the profile folder could not be synced to disk</source>
        <translation>der Profilordner konnte nicht auf die Festplatte geschrieben werden</translation>
    </message>
</context>
<context>
    <name>LauncherProfiles</name>
    <message>
        <location filename="../src/core/LauncherProfiles.cpp" line="+52"/>
        <source>%1 could not be written (%2); it is left as it was.</source>
        <translation>%1 konnte nicht geschrieben werden (%2); die Datei bleibt, wie sie war.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Corvane&apos;s change would not leave %1 a file the launcher can read, so it is left as it was.</source>
        <translation>Nach der Änderung durch Corvane könnte der Launcher %1 nicht mehr lesen, daher bleibt die Datei, wie sie war.</translation>
    </message>
    <message>
        <location line="+339"/>
        <source>%1 does not exist</source>
        <translation>%1 existiert nicht</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Corvane looked for it in %1. Start the Minecraft Launcher once, so that it writes the file, then run Corvane again.</source>
        <translation>Corvane hat in %1 danach gesucht. Starte den Minecraft Launcher einmal, damit er die Datei anlegt, und starte dann Corvane erneut.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 could not be read: %2.</source>
        <translation>%1 konnte nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Corrupt %1</source>
        <translation>%1 ist beschädigt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 is not the launcher&apos;s list of installations as Corvane knows it (JSON text with a &quot;profiles&quot; object), so Corvane changes nothing in it.</source>
        <translation>%1 ist nicht die Liste der Installationen des Launchers, wie Corvane sie kennt (JSON-Text mit einem „profiles“-Objekt), daher ändert Corvane nichts daran.</translation>
    </message>
    <message>
        <location line="+15"/>
        <location line="+48"/>
        <location line="+19"/>
        <source>Cannot write to %1</source>
        <translation>In %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <location line="-33"/>
        <source>Cannot read %1</source>
        <translation>%1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Insufficient read permissions to add profile to %1</source>
        <translation>Keine ausreichenden Leserechte, um das Profil zu %1 hinzuzufügen</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Insufficient read permissions to remove profile from %1</source>
        <translation>Keine ausreichenden Leserechte, um das Profil aus %1 zu entfernen</translation>
    </message>
</context>
<context>
    <name>LoaderInstaller</name>
    <message>
        <location filename="../src/core/LoaderInstaller.cpp" line="+129"/>
        <source>Cannot find loader.jar</source>
        <translation>loader.jar nicht gefunden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The mod loader&apos;s installer should be at %1, but it is not there.</source>
        <translation>Der Installer des Mod-Loaders sollte unter %1 liegen, ist dort aber nicht.</translation>
    </message>
    <message numerus="yes">
        <location line="+35"/>
        <source>%n minutes</source>
        <translation>
            <numerusform>%n Minute</numerusform>
            <numerusform>%n Minuten</numerusform>
        </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The loader installer stopped responding: it wrote nothing for %1, so it was stopped.</source>
        <translation>Der Loader-Installer reagiert nicht mehr: Er hat %1 lang nichts ausgegeben und wurde deshalb beendet.</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>The loader installer crashed.</source>
        <translation>Der Loader-Installer ist abgestürzt.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The loader installer failed with exit code %1.</source>
        <translation>Der Loader-Installer ist mit dem Exit-Code %1 fehlgeschlagen.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Java could not be started to install the loader: %1.

Corvane tried the java at %2.</source>
        <translation>Java konnte nicht gestartet werden, um den Loader zu installieren: %1.

Corvane hat das Java unter %2 versucht.</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Its last output:</source>
        <translation>Seine letzte Ausgabe:</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>The loader installer finished, but it did not make the game version %1 that this profile starts, nor any other. Tell your server owner: the site&apos;s loader id does not match what its installer installs.</source>
        <translation>Der Loader-Installer ist fertig, hat aber weder die Spielversion %1, die dieses Profil startet, noch eine andere angelegt. Sag es dem Serverbetreiber: Die Loader-ID der Sync-Seite passt nicht zu dem, was ihr Installer installiert.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The loader installer finished, but it made the game version %2, not %1 that this profile starts. Tell your server owner: the site&apos;s loader id does not match what its installer installs.</source>
        <translation>Der Loader-Installer ist fertig, hat aber die Spielversion %2 angelegt, nicht %1, die dieses Profil startet. Sag es dem Serverbetreiber: Die Loader-ID der Sync-Seite passt nicht zu dem, was ihr Installer installiert.</translation>
    </message>
</context>
<context>
    <name>MainWizard</name>
    <message>
        <location filename="../src/wizard/MainWizard.cpp" line="+37"/>
        <source>Corvane</source>
        <translation>Corvane</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Contacting the sync server %1...</source>
        <translation>Verbindung zum Sync-Server %1 wird hergestellt...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Checking the files already installed...</source>
        <translation>Die bereits installierten Dateien werden geprüft...</translation>
    </message>
</context>
<context>
    <name>Manifest</name>
    <message>
        <location filename="../src/site/Manifest.cpp" line="+184"/>
        <source>The sync site&apos;s manifest is not signed (no manifest.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation>Das Manifest der Sync-Seite ist nicht signiert (keine manifest.minisig), aber dieses Programm nimmt nur ein vom Serverbetreiber signiertes Profil an.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s manifest is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation>Die Signatur des Manifests der Sync-Seite ist ungültig: %1. Die Seite wurde möglicherweise manipuliert; frag den Serverbetreiber.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The sync site&apos;s manifest is malformed: %1 (line %2).</source>
        <translation>Das Manifest der Sync-Seite ist fehlerhaft: %1 (Zeile %2).</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site&apos;s manifest is for another meta than the one it served. The site may be in the middle of an update; try again in a few minutes.</source>
        <translation>Das Manifest der Sync-Seite gehört zu einer anderen meta als der, die sie ausgeliefert hat. Die Seite wird vielleicht gerade aktualisiert; versuche es in ein paar Minuten erneut.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site offers an older profile (number %1) than one this program accepted before (number %2); it refuses to go back.</source>
        <translation>Die Sync-Seite bietet ein älteres Profil an (Nummer %1) als eines, das dieses Programm schon angenommen hat (Nummer %2); es geht nicht zurück.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The sync site&apos;s meta is malformed: %1 (line %2).</source>
        <translation>Die meta der Sync-Seite ist fehlerhaft: %1 (Zeile %2).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The sync site&apos;s manifest does not list the loader installer.</source>
        <translation>Das Manifest der Sync-Seite führt den Loader-Installer nicht auf.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site&apos;s manifest does not list the mod %1 that its meta names.</source>
        <translation>Das Manifest der Sync-Seite führt die Mod %1 nicht auf, die ihre meta nennt.</translation>
    </message>
</context>
<context>
    <name>NetworkErrors</name>
    <message>
        <location filename="../src/net/NetworkErrors.cpp" line="+106"/>
        <source>the sync server answered %1</source>
        <translation>der Sync-Server antwortete %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the sync server answered %1 %2</source>
        <translation>der Sync-Server antwortete %1 %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the sync server refused the connection (is it running?)</source>
        <translation>der Sync-Server hat die Verbindung abgelehnt (läuft er?)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the sync server&apos;s host &quot;%1&quot; could not be found</source>
        <translation>der Host „%1“ des Sync-Servers wurde nicht gefunden</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the sync server closed the connection before the file was complete</source>
        <translation>der Sync-Server hat die Verbindung getrennt, bevor die Datei vollständig war</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the sync server&apos;s certificate could not be verified, so the connection is not safe (%1)</source>
        <translation>das Zertifikat des Sync-Servers konnte nicht geprüft werden, die Verbindung ist also nicht sicher (%1)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>the sync server redirected too many times</source>
        <translation>der Sync-Server hat zu oft umgeleitet</translation>
    </message>
</context>
<context>
    <name>OptionalModsPage</name>
    <message>
        <location filename="../src/wizard/OptionalModsPage.cpp" line="+17"/>
        <source>Optional Mods</source>
        <translation>Optionale Mods</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Your server owner lets you leave out these mods. Ticked mods are installed; a mod you untick is not downloaded, and removed if it was installed. You can change this on every later run.</source>
        <translation>Dein Serverbetreiber erlaubt dir, diese Mods wegzulassen. Angehakte Mods werden installiert; ein Mod ohne Haken wird nicht heruntergeladen und entfernt, falls er installiert war. Du kannst das bei jedem späteren Start ändern.</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Update &gt;</source>
        <translation>Aktualisieren &gt;</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Create &gt;</source>
        <translation>Erstellen &gt;</translation>
    </message>
</context>
<context>
    <name>PackDocument</name>
    <message>
        <location filename="../src/site/PackDocument.cpp" line="+250"/>
        <source>The sync site&apos;s pack document is not signed (no pack.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation>Die Pack-Beschreibung der Sync-Seite ist nicht signiert (keine pack.minisig), aber dieses Programm nimmt nur ein vom Serverbetreiber signiertes Profil an.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s pack document is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation>Die Signatur der Pack-Beschreibung der Sync-Seite ist ungültig: %1. Die Seite wurde möglicherweise manipuliert; frag den Serverbetreiber.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync site&apos;s pack document is malformed: %1 (line %2).</source>
        <translation>Die Pack-Beschreibung der Sync-Seite ist fehlerhaft: %1 (Zeile %2).</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync site&apos;s pack document belongs to another publish than its manifest. The server owner may be publishing right now; try again in a few minutes.</source>
        <translation>Die Pack-Beschreibung der Sync-Seite gehört zu einer anderen Veröffentlichung als ihr Manifest. Der Serverbetreiber veröffentlicht vielleicht gerade; versuche es in ein paar Minuten erneut.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The sync site&apos;s pack document names %1, which is neither a mod nor a file of the profile. Tell the server owner.</source>
        <translation>Die Pack-Beschreibung der Sync-Seite nennt %1, das weder eine Mod noch eine Datei des Profils ist. Sag dem Serverbetreiber Bescheid.</translation>
    </message>
</context>
<context>
    <name>PageFlow</name>
    <message>
        <location filename="../src/wizard/PageFlow.cpp" line="+58"/>
        <source>The log of this run is in %1</source>
        <translation>Das Protokoll dieses Laufs liegt in %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Sync Error</source>
        <translation>Sync-Fehler</translation>
    </message>
</context>
<context>
    <name>PartFile</name>
    <message>
        <location filename="../src/core/PartFile.cpp" line="+47"/>
        <source>no unused temporary name was found</source>
        <translation>es wurde kein freier temporärer Name gefunden</translation>
    </message>
</context>
<context>
    <name>ProfileFileSyncer</name>
    <message>
        <location filename="../src/core/ProfileFileSyncer.cpp" line="+41"/>
        <source>Cannot install %1: %2.</source>
        <translation>%1 kann nicht installiert werden: %2.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the folder %1 could not be created</source>
        <translation>der Ordner %1 konnte nicht angelegt werden</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>a folder of that name is in its place</source>
        <translation>an seiner Stelle ist ein Ordner mit diesem Namen</translation>
    </message>
</context>
<context>
    <name>ProfileFiles</name>
    <message>
        <location filename="../src/core/ProfileFiles.cpp" line="+227"/>
        <source>the folder %1 is a link, and nothing is written or deleted through a link</source>
        <translation>der Ordner %1 ist eine Verknüpfung, und durch eine Verknüpfung wird nichts geschrieben oder gelöscht</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 is a file, not a folder</source>
        <translation>%1 ist eine Datei, kein Ordner</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Cannot install %1: the folder %2 on your disk is a link, and nothing is written through a link. Put a real folder in its place and sync again.</source>
        <translation>%1 kann nicht installiert werden: Der Ordner %2 auf deinem Datenträger ist eine Verknüpfung, und durch eine Verknüpfung wird nichts geschrieben. Lege an seiner Stelle einen echten Ordner an und synchronisiere erneut.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Cannot install %1: your own file %2 is where a folder of that name must go. Move the file elsewhere and sync again.</source>
        <translation>%1 kann nicht installiert werden: Deine eigene Datei %2 liegt dort, wo ein Ordner dieses Namens hin muss. Verschiebe die Datei an einen anderen Ort und synchronisiere erneut.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Cannot install %1: the folder %2 on your disk holds files of your own. Move it elsewhere and sync again.</source>
        <translation>%1 kann nicht installiert werden: Der Ordner %2 auf deinem Datenträger enthält eigene Dateien von dir. Verschiebe ihn an einen anderen Ort und synchronisiere erneut.</translation>
    </message>
</context>
<context>
    <name>ProfileSyncAction</name>
    <message>
        <location filename="../src/core/ProfileSyncAction.cpp" line="+31"/>
        <source>%1 is in the way: it is a file, not a folder.</source>
        <translation>%1 ist im Weg: Es ist eine Datei, kein Ordner.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Nothing can be created in %1: you may not write there, or the disk is read-only.</source>
        <translation>In %1 kann nichts angelegt werden: Du darfst dort nicht schreiben, oder das Laufwerk ist schreibgeschützt.</translation>
    </message>
    <message>
        <location line="+139"/>
        <source>Cannot create the profile folder %1</source>
        <translation>Der Profilordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Your choice of optional mods cannot be kept: %1.</source>
        <translation>Deine Auswahl der optionalen Mods kann nicht gespeichert werden: %1.</translation>
    </message>
</context>
<context>
    <name>SiteDocumentChain</name>
    <message>
        <location filename="../src/core/SiteDocumentChain.cpp" line="-204"/>
        <source>The sync site has no manifest, but this program only accepts a profile signed by the server owner. Ask the server owner to publish the site signed.</source>
        <translation>Die Sync-Seite hat kein Manifest, aber dieses Programm akzeptiert nur ein vom Serverbetreiber signiertes Profil. Bitte den Serverbetreiber, die Seite signiert zu veröffentlichen.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The sync site served this install a manifest before (number %1) but now has none, so nothing it sends could be checked; this program refuses it. Someone between you and the server may have removed the manifest. Ask the server owner.</source>
        <translation>Die Sync-Seite hat dieser Installation früher ein Manifest geliefert (Nummer %1), hat jetzt aber keines, sodass nichts von ihr geprüft werden könnte; dieses Programm lehnt sie ab. Jemand zwischen dir und dem Server hat das Manifest vielleicht entfernt. Frag den Serverbetreiber.</translation>
    </message>
    <message>
        <location line="+120"/>
        <source>The sync site does not serve its pack document (&quot;pack&quot;), which its manifest names. Tell the server owner: the web server may not be set up to serve it.</source>
        <translation>Die Sync-Seite liefert ihre Pack-Beschreibung (&quot;pack&quot;) nicht aus, obwohl ihr Manifest sie nennt. Sag dem Serverbetreiber Bescheid: Der Webserver ist vielleicht nicht dafür eingerichtet.</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>The sync site&apos;s pack document belongs to another publish than its manifest. The server owner may be publishing right now; try again in a few minutes.</source>
        <translation>Die Pack-Beschreibung der Sync-Seite gehört zu einer anderen Veröffentlichung als ihr Manifest. Der Serverbetreiber veröffentlicht vielleicht gerade; versuche es in ein paar Minuten erneut.</translation>
    </message>
</context>
<context>
    <name>SiteRecord</name>
    <message>
        <location filename="../src/core/SiteRecord.cpp" line="+132"/>
        <source>Could not read the sync site&apos;s profile number from %1: %2.</source>
        <translation>Die Profilnummer der Sync-Seite konnte nicht aus %1 gelesen werden: %2.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Could not record the sync site&apos;s profile number in %1: %2.</source>
        <translation>Die Profilnummer der Sync-Seite konnte nicht in %1 gespeichert werden: %2.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>this program&apos;s public key is not a minisign public key</source>
        <translation>der öffentliche Schlüssel dieses Programms ist kein minisign-Schlüssel</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>the profile folder could not be synced to disk</source>
        <translation>der Profilordner konnte nicht auf die Festplatte geschrieben werden</translation>
    </message>
</context>
<context>
    <name>SyncPage</name>
    <message>
        <location filename="../src/wizard/SyncPage.cpp" line="+17"/>
        <source>Syncing...</source>
        <translation>Abgleich läuft...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Corvane is downloading the server&apos;s mods and files. Keep this window open until it is done.</source>
        <translation>Corvane lädt die Mods und Dateien des Servers herunter. Lass dieses Fenster offen, bis es fertig ist.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Sync progress</source>
        <translation>Fortschritt des Abgleichs</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Sync Finished</source>
        <translation>Abgleich abgeschlossen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All files are in place. Click %1 to finish.</source>
        <translation>Alle Dateien sind an ihrem Platz. Klicke auf %1, um abzuschließen.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>SyncProgress</name>
    <message numerus="yes">
        <location filename="../src/core/SyncProgress.cpp" line="+18"/>
        <source>%1 of %n files - %2 of %3</source>
        <translation>
            <numerusform>%1 von %n Datei - %2 von %3</numerusform>
            <numerusform>%1 von %n Dateien - %2 von %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%1 of %n files - %2</source>
        <translation>
            <numerusform>%1 von %n Datei - %2</numerusform>
            <numerusform>%1 von %n Dateien - %2</numerusform>
        </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Installing the mod loader...</source>
        <translation>Der Mod-Loader wird installiert...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Downloading %1</source>
        <translation>Wird heruntergeladen: %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync server is busy; asking again in %1 s</source>
        <translation>Der Sync-Server ist ausgelastet; neuer Versuch in %1 s</translation>
    </message>
</context>
<context>
    <name>TransferBatch</name>
    <message>
        <location filename="../src/core/TransferBatch.cpp" line="+78"/>
        <source>The folder %1 could not be synced to disk: %2.</source>
        <translation>Der Ordner %1 konnte nicht auf die Festplatte geschrieben werden: %2.</translation>
    </message>
</context>
<context>
    <name>TransferQueue</name>
    <message>
        <location filename="../src/core/TransferQueue.cpp" line="+26"/>
        <source>1 second</source>
        <translation>1 Sekunde</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
    <message>
        <location filename="../src/core/BatchCommitter.cpp" line="+31"/>
        <source>the disk is full</source>
        <translation>die Festplatte ist voll</translation>
    </message>
    <message>
        <location filename="../src/core/TransferQueue.cpp" line="+115"/>
        <source>that is not a plain file name</source>
        <translation>das ist kein einfacher Dateiname</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the folder does not exist</source>
        <translation>der Ordner existiert nicht</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>a folder of that name is in its place</source>
        <translation>an seiner Stelle ist ein Ordner mit diesem Namen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Can&apos;t write %1 in %2: %3.</source>
        <translation>%1 kann nicht in %2 geschrieben werden: %3.</translation>
    </message>
    <message>
        <location line="+198"/>
        <source>a link of that name is in its place and could not be removed (%1)</source>
        <translation>an seiner Stelle ist eine Verknüpfung mit diesem Namen, die nicht entfernt werden konnte (%1)</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+69"/>
        <location line="+125"/>
        <source>the file could not be written (%1)</source>
        <translation>die Datei konnte nicht geschrieben werden (%1)</translation>
    </message>
    <message>
        <location line="-74"/>
        <source>the sync server sent another part of it than was asked for</source>
        <translation>der Sync-Server hat einen anderen Teil der Datei geschickt als angefragt</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>it is larger than %1 MB</source>
        <translation>es ist größer als %1 MB</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it is larger than %1 KB</source>
        <translation>es ist größer als %1 KB</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the sync server sent more than the %1 bytes that the site announces</source>
        <translation>der Sync-Server hat mehr als die %1 Bytes geschickt, die die Seite angibt</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>the sync server sent fewer than %1 bytes in %2</source>
        <translation>der Sync-Server hat in %2 weniger als %1 Bytes geschickt</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>no data arrived from the sync server for %1</source>
        <translation>vom Sync-Server kamen %1 lang keine Daten</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>the sync server redirected it to another server (%1), which is not followed</source>
        <translation>der Sync-Server hat sie auf einen anderen Server umgeleitet (%1), dem nicht gefolgt wird</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the sync server redirected too many times</source>
        <translation>der Sync-Server hat zu oft umgeleitet</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>the sync server sent it compressed (%1), which is not accepted</source>
        <translation>der Sync-Server hat sie komprimiert geschickt (%1), was nicht angenommen wird</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the sync server closed the connection before the file was complete</source>
        <translation>der Sync-Server hat die Verbindung getrennt, bevor die Datei vollständig war</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>it has %1 bytes, not the %2 that the site announces</source>
        <translation>sie hat %1 Bytes, nicht die %2, die die Seite angibt</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>its pieces did not add up to the published file</source>
        <translation>ihre Teile ergeben nicht die veröffentlichte Datei</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its contents differ from what the server owner published (SHA-256 mismatch)</source>
        <translation>ihr Inhalt weicht von dem ab, was der Serverbetreiber veröffentlicht hat (SHA-256 stimmt nicht überein)</translation>
    </message>
    <message>
        <location filename="../src/core/BatchCommitter.cpp" line="+53"/>
        <source>the file could not be saved (%1)</source>
        <translation>die Datei konnte nicht gespeichert werden (%1)</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/core/TransferQueue.cpp" line="+176"/>
        <source>Could not download &quot;%1&quot; after %n tries: %2.</source>
        <translation>
            <numerusform>„%1“ konnte nach %n Versuch nicht heruntergeladen werden: %2.</numerusform>
            <numerusform>„%1“ konnte nach %n Versuchen nicht heruntergeladen werden: %2.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Could not download &quot;%1&quot;: %2.</source>
        <translation>„%1“ konnte nicht heruntergeladen werden: %2.</translation>
    </message>
</context>
<context>
    <name>WelcomePage</name>
    <message>
        <location filename="../src/wizard/WelcomePage.cpp" line="+11"/>
        <source>Welcome to Corvane!</source>
        <translation>Willkommen bei Corvane!</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Create &gt;</source>
        <translation>Erstellen &gt;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Corvane is a platform distributed by your server owner to streamline the installation and updating of mods. &lt;br&gt;&lt;br&gt;&lt;b&gt;Having trouble connecting to the Minecraft server?&lt;/b&gt; Try re-running Corvane.</source>
        <translation>Corvane wird dir von deinem Serverbetreiber bereitgestellt, um die Installation und Aktualisierung von Mods zu vereinfachen. &lt;br&gt;&lt;br&gt;&lt;b&gt;Probleme beim Verbinden mit dem Minecraft-Server?&lt;/b&gt; Starte Corvane erneut.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <location filename="../src/main.cpp" line="+88"/>
        <source>Downloading Corvane %1...</source>
        <translation>Corvane %1 wird heruntergeladen...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Updating Corvane</source>
        <translation>Corvane wird aktualisiert</translation>
    </message>
    <message>
        <location line="+72"/>
        <source>Error Fetching Sync Metadata</source>
        <translation>Fehler beim Abrufen der Sync-Metadaten</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>Update Interrupted</source>
        <translation>Update unterbrochen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>An update of Corvane was interrupted and could not be finished, so Corvane&apos;s files are incomplete. Please install Corvane again.</source>
        <translation>Ein Update von Corvane wurde unterbrochen und konnte nicht abgeschlossen werden, daher sind die Dateien von Corvane unvollständig. Bitte installiere Corvane neu.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Invalid Launcher</source>
        <translation>Ungültiger Launcher</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Could not find official Minecraft Launcher! Please install and use it.</source>
        <translation>Der offizielle Minecraft Launcher wurde nicht gefunden! Bitte installiere und verwende ihn.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Corvane looked for the launcher&apos;s folder at %1. Install the Minecraft Launcher, start it once, then run Corvane again.</source>
        <translation>Corvane hat den Ordner des Launchers unter %1 gesucht. Installiere den Minecraft Launcher, starte ihn einmal und starte dann Corvane erneut.</translation>
    </message>
    <message>
        <location line="-185"/>
        <source>No Java</source>
        <translation>Kein Java</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No Java was found on your system, install at least Java 21.</source>
        <translation>Auf deinem System wurde kein Java gefunden. Installiere mindestens Java 21.</translation>
    </message>
</context>
</TS>
