<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL">
<context>
    <name>ExistingInstancePage</name>
    <message>
        <location filename="../src/wizard/ExistingInstancePage.cpp" line="+39"/>
        <source>Existing Instance Found!</source>
        <translation>Znaleziono istniejącą instalację!</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Update &gt;</source>
        <translation>Aktualizuj &gt;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>It seems you already have an instance of Corvane installed! If you wish to update, continue to the next page.&lt;br&gt;&lt;br&gt;If you want to &lt;b&gt;add custom mods&lt;/b&gt; that are excluded from syncing, browse the profile using the button below and add a &apos;!&apos; to the start of the file names of custom mods (e.g. !test.jar).</source>
        <translation>Wygląda na to, że masz już zainstalowanego Corvane! Jeśli chcesz go zaktualizować, przejdź do następnej strony.&lt;br&gt;&lt;br&gt;Jeśli chcesz &lt;b&gt;dodać własne mody&lt;/b&gt;, które nie podlegają synchronizacji, otwórz profil przyciskiem poniżej i dodaj „!” na początku nazwy pliku każdego własnego moda (np. !test.jar).</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Instance Tools</source>
        <translation>Narzędzia instalacji</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+60"/>
        <source>Remove</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <location line="-57"/>
        <source>Asks first, then moves the profile folder to the trash and removes the installation from the Minecraft Launcher.</source>
        <translation>Najpierw pyta o potwierdzenie, potem przenosi folder profilu do kosza i usuwa instalację z Minecraft Launcher.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Browse...</source>
        <translation>Przeglądaj...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Opens the profile folder, where your own mods go.</source>
        <translation>Otwiera folder profilu, do którego trafiają Twoje własne mody.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Choose optional mods...</source>
        <translation>Wybierz opcjonalne mody...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Shows the mods your server owner lets you leave out, to choose which are installed.</source>
        <translation>Pokazuje mody, które właściciel serwera pozwala pominąć, aby wybrać, które zostaną zainstalowane.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Remove Corvane Profile</source>
        <translation>Usuń profil Corvane</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Are you sure you want to remove the current profile?</source>
        <translation>Czy na pewno chcesz usunąć bieżący profil?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This will remove all client data including binds, map data and video settings!

What goes:
- the profile folder %1, files in it: %2, of them your own &quot;!&quot; files: %3
- the &quot;%4&quot; installation in the Minecraft Launcher

The folder is moved to the trash, from where you can restore it. Where the system has no trash for it, it is deleted.</source>
        <translation>Zostaną usunięte wszystkie dane gry, w tym przypisania klawiszy, dane map i ustawienia grafiki!

Co zostanie usunięte:
- folder profilu %1, plików w nim: %2, w tym Twoich własnych plików „!”: %3
- instalacja „%4” w Minecraft Launcher

Folder zostanie przeniesiony do kosza, skąd możesz go przywrócić. Jeśli system nie ma dla niego kosza, zostanie usunięty.</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>The profile folder %1 was moved to the trash; you can restore it from there.</source>
        <translation>Folder profilu %1 został przeniesiony do kosza; możesz go stamtąd przywrócić.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The profile folder %1 was deleted: the system has no trash for it.</source>
        <translation>Folder profilu %1 został usunięty: system nie ma dla niego kosza.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Some files in %1 could not be deleted.</source>
        <translation>Nie udało się usunąć niektórych plików w %1.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The folder could not be moved to the trash either. Close the game and every window that shows the folder, then try again.</source>
        <translation>Folderu nie udało się też przenieść do kosza. Zamknij grę i wszystkie okna, w których jest otwarty ten folder, i spróbuj ponownie.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The &quot;%1&quot; installation was removed from the Minecraft Launcher.</source>
        <translation>Instalacja „%1” została usunięta z Minecraft Launcher.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The Minecraft Launcher had no &quot;%1&quot; installation to remove.</source>
        <translation>Minecraft Launcher nie miał instalacji „%1” do usunięcia.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The launcher profile entry could not be removed: %1</source>
        <translation>Nie udało się usunąć wpisu profilu launchera: %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Removed Profile</source>
        <translation>Profil usunięty</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Finished removing profile.</source>
        <translation>Usuwanie profilu zakończone.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Profile Not Fully Removed</source>
        <translation>Profil nie został całkowicie usunięty</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <location filename="../src/site/FileList.cpp" line="+218"/>
        <source>The sync site&apos;s file list is not signed (no files.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation>Lista plików strony synchronizacji nie jest podpisana (brak files.minisig), a ten program przyjmuje tylko profil podpisany przez właściciela serwera.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s file list is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation>Podpis listy plików strony synchronizacji jest nieprawidłowy: %1. Strona mogła zostać podmieniona; zapytaj właściciela serwera.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The sync site&apos;s file list is malformed: %1 (line %2).</source>
        <translation>Lista plików strony synchronizacji jest uszkodzona: %1 (wiersz %2).</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync site&apos;s file list is for another manifest than the one it served. The site may be in the middle of an update; try again in a few minutes.</source>
        <translation>Lista plików strony synchronizacji dotyczy innego manifestu niż ten, który strona udostępniła. Strona może być właśnie aktualizowana; spróbuj ponownie za kilka minut.</translation>
    </message>
</context>
<context>
    <name>FileSyncer</name>
    <message>
        <location filename="../src/core/FileSyncer.cpp" line="+75"/>
        <source>Could not delete the old mod %1: %2.</source>
        <translation>Nie udało się usunąć starego moda %1: %2.</translation>
    </message>
</context>
<context>
    <name>FinishingUpPage</name>
    <message>
        <location filename="../src/wizard/FinishingUpPage.cpp" line="+11"/>
        <source>Done</source>
        <translation>Gotowe</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Sync has finished! To play:

1. Open the Minecraft Launcher.
2. In the list of installations beside the Play button, choose &quot;%1&quot;.
3. Press Play.

The Installations tab of the launcher lists &quot;%1&quot; too.</source>
        <translation>Synchronizacja zakończona! Aby zagrać:

1. Otwórz Minecraft Launcher.
2. Na liście instalacji obok przycisku Graj wybierz „%1”.
3. Kliknij Graj.

Karta Instalacje launchera także pokazuje „%1”.</translation>
    </message>
</context>
<context>
    <name>FirstPage</name>
    <message>
        <location filename="../src/wizard/FirstPage.cpp" line="+17"/>
        <source>Preparation status</source>
        <translation>Stan przygotowania</translation>
    </message>
</context>
<context>
    <name>HttpTransport</name>
    <message>
        <location filename="../src/net/HttpTransport.cpp" line="+42"/>
        <source>1 second</source>
        <translation>1 s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 seconds</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the server&apos;s answer could not be read as HTTP</source>
        <translation>odpowiedzi serwera nie udało się odczytać jako HTTP</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the server&apos;s answer has headers too long to be read</source>
        <translation>odpowiedź serwera ma zbyt długie nagłówki, by dało się ją odczytać</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the proxy %1 asks for a user name and password that this computer&apos;s proxy setting does not give (or gives wrongly)</source>
        <translation>serwer proxy %1 wymaga nazwy użytkownika i hasła, których ustawienia proxy tego komputera nie podają (lub podają błędnie)</translation>
    </message>
    <message>
        <location line="+313"/>
        <source>the proxy %1 would not connect this computer to the sync server (it answered %2)</source>
        <translation>serwer proxy %1 nie połączył tego komputera z serwerem synchronizacji (odpowiedział %2)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>this build of the program cannot make secure (https) connections</source>
        <translation>ta wersja programu nie potrafi nawiązywać bezpiecznych połączeń (https)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the proxy %1 that this computer&apos;s settings name could not be found</source>
        <translation>nie znaleziono serwera proxy %1 wskazanego w ustawieniach tego komputera</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the proxy %1 that this computer&apos;s settings name refused the connection (is it running?)</source>
        <translation>serwer proxy %1 wskazany w ustawieniach tego komputera odrzucił połączenie (czy jest uruchomiony?)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>no connection to the proxy %1 could be made within %2</source>
        <translation>w ciągu %2 nie udało się połączyć z serwerem proxy %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>no connection to the sync server at %1 could be made within %2 (is the address right, and can this computer reach it?)</source>
        <translation>nie udało się połączyć z serwerem synchronizacji %1 w ciągu %2 (czy adres jest poprawny i czy ten komputer może się z nim połączyć?)</translation>
    </message>
    <message>
        <location line="+205"/>
        <source>it did not arrive within %1</source>
        <translation>nie dotarł w ciągu %1</translation>
    </message>
</context>
<context>
    <name>Initialise</name>
    <message>
        <location filename="../src/core/SiteDocumentChain.cpp" line="+28"/>
        <source>Network error occurred and failed to fetch metadata

%1.

Corvane asked the sync server for %2, its list of mods.</source>
        <translation>Błąd sieci: nie udało się pobrać metadanych

%1.

Corvane poprosił serwer synchronizacji o %2, jego listę modów.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync server&apos;s list of mods (%1) cannot be used: %2.</source>
        <translation>Listy modów serwera synchronizacji (%1) nie da się użyć: %2.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Malformed metadata

%1</source>
        <translation>Uszkodzone metadane

%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Malformed metadata

%1

Refused line: %2</source>
        <translation>Uszkodzone metadane

%1

Odrzucony wiersz: %2</translation>
    </message>
    <message>
        <location line="+264"/>
        <source>Network error occurred and failed to fetch metadata

%1 (the site&apos;s &quot;%2&quot;).

Corvane asked the sync server for %3.</source>
        <translation>Błąd sieci: nie udało się pobrać metadanych

%1 (plik „%2” strony).

Corvane poprosił serwer synchronizacji o %3.</translation>
    </message>
</context>
<context>
    <name>InstallRecord</name>
    <message>
        <location filename="../src/core/InstallRecord.cpp" line="+74"/>
        <source>it has fewer than five fields</source>
        <translation>ma mniej niż pięć pól</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the SHA-256 is not 64 lower-case hex digits</source>
        <translation>SHA-256 to nie 64 małe cyfry szesnastkowe</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the size or the modification time is not a number</source>
        <translation>rozmiar lub czas modyfikacji nie jest liczbą</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the file id is neither &quot;-&quot; nor two numbers</source>
        <translation>identyfikator pliku nie jest ani „-”, ani dwiema liczbami</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the path is not valid UTF-8</source>
        <translation>ścieżka nie jest poprawnym UTF-8</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the path %1 is no file the program installs: %2</source>
        <translation>ścieżka %1 nie jest plikiem instalowanym przez program: %2</translation>
    </message>
    <message>
        <location line="+85"/>
        <source>it is larger than %1 MB</source>
        <translation>jest większy niż %1 MB</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its last line is cut short</source>
        <translation>jego ostatni wiersz jest ucięty</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>its first line is not &quot;%1&quot;</source>
        <translation>jego pierwszy wiersz to nie „%1”</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the path %1 is there twice</source>
        <translation>ścieżka %1 występuje dwa razy</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>line %1: %2</source>
        <translation>wiersz %1: %2</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Could not write the record of installed files %1: %2.</source>
        <translation>Nie udało się zapisać listy zainstalowanych plików %1: %2.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the profile folder could not be synced to disk</source>
        <translation>nie udało się zapisać folderu profilu na dysku</translation>
    </message>
</context>
<context>
    <name>LauncherProfiles</name>
    <message>
        <location filename="../src/core/LauncherProfiles.cpp" line="+52"/>
        <source>%1 could not be written (%2); it is left as it was.</source>
        <translation>Nie udało się zapisać %1 (%2); plik pozostaje bez zmian.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Corvane&apos;s change would not leave %1 a file the launcher can read, so it is left as it was.</source>
        <translation>Po zmianie wprowadzonej przez Corvane launcher nie mógłby odczytać %1, więc plik pozostaje bez zmian.</translation>
    </message>
    <message>
        <location line="+339"/>
        <source>%1 does not exist</source>
        <translation>%1 nie istnieje</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Corvane looked for it in %1. Start the Minecraft Launcher once, so that it writes the file, then run Corvane again.</source>
        <translation>Corvane szukał go w %1. Uruchom raz Minecraft Launcher, aby utworzył ten plik, a potem ponownie uruchom Corvane.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 could not be read: %2.</source>
        <translation>Nie udało się odczytać %1: %2.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Corrupt %1</source>
        <translation>Uszkodzony %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 is not the launcher&apos;s list of installations as Corvane knows it (JSON text with a &quot;profiles&quot; object), so Corvane changes nothing in it.</source>
        <translation>%1 nie jest listą instalacji launchera w postaci znanej Corvane (tekst JSON z obiektem „profiles”), więc Corvane niczego w nim nie zmienia.</translation>
    </message>
    <message>
        <location line="+15"/>
        <location line="+48"/>
        <location line="+19"/>
        <source>Cannot write to %1</source>
        <translation>Nie można zapisać do %1</translation>
    </message>
    <message>
        <location line="-33"/>
        <source>Cannot read %1</source>
        <translation>Nie można odczytać %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Insufficient read permissions to add profile to %1</source>
        <translation>Niewystarczające uprawnienia do odczytu, by dodać profil do %1</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Insufficient read permissions to remove profile from %1</source>
        <translation>Niewystarczające uprawnienia do odczytu, by usunąć profil z %1</translation>
    </message>
</context>
<context>
    <name>LoaderInstaller</name>
    <message>
        <location filename="../src/core/LoaderInstaller.cpp" line="+129"/>
        <source>Cannot find loader.jar</source>
        <translation>Nie znaleziono loader.jar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The mod loader&apos;s installer should be at %1, but it is not there.</source>
        <translation>Instalator mod loadera powinien być w %1, ale go tam nie ma.</translation>
    </message>
    <message numerus="yes">
        <location line="+35"/>
        <source>%n minutes</source>
        <translation>
            <numerusform>%n minutę</numerusform>
            <numerusform>%n minuty</numerusform>
            <numerusform>%n minut</numerusform>
        </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 seconds</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The loader installer stopped responding: it wrote nothing for %1, so it was stopped.</source>
        <translation>Instalator loadera przestał odpowiadać: przez %1 nic nie wypisał, więc został zatrzymany.</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>The loader installer crashed.</source>
        <translation>Instalator loadera uległ awarii.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The loader installer failed with exit code %1.</source>
        <translation>Instalator loadera zakończył się błędem, kod wyjścia %1.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Java could not be started to install the loader: %1.

Corvane tried the java at %2.</source>
        <translation>Nie udało się uruchomić Javy, by zainstalować loader: %1.

Corvane próbował uruchomić Javę z %2.</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Its last output:</source>
        <translation>Ostatnie komunikaty:</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>The loader installer finished, but it did not make the game version %1 that this profile starts, nor any other. Tell your server owner: the site&apos;s loader id does not match what its installer installs.</source>
        <translation>Instalator loadera zakończył pracę, ale nie utworzył wersji gry %1, którą uruchamia ten profil, ani żadnej innej. Powiadom właściciela serwera: identyfikator loadera na stronie nie zgadza się z tym, co instaluje jego instalator.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The loader installer finished, but it made the game version %2, not %1 that this profile starts. Tell your server owner: the site&apos;s loader id does not match what its installer installs.</source>
        <translation>Instalator loadera zakończył pracę, ale utworzył wersję gry %2, a nie %1, którą uruchamia ten profil. Powiadom właściciela serwera: identyfikator loadera na stronie nie zgadza się z tym, co instaluje jego instalator.</translation>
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
        <translation>Łączenie z serwerem synchronizacji %1...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Checking the files already installed...</source>
        <translation>Sprawdzanie już zainstalowanych plików...</translation>
    </message>
</context>
<context>
    <name>Manifest</name>
    <message>
        <location filename="../src/site/Manifest.cpp" line="+184"/>
        <source>The sync site&apos;s manifest is not signed (no manifest.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation>Manifest strony synchronizacji nie jest podpisany (brak manifest.minisig), a ten program przyjmuje tylko profil podpisany przez właściciela serwera.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s manifest is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation>Podpis manifestu strony synchronizacji jest nieprawidłowy: %1. Strona mogła zostać podmieniona; zapytaj właściciela serwera.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The sync site&apos;s manifest is malformed: %1 (line %2).</source>
        <translation>Manifest strony synchronizacji jest uszkodzony: %1 (wiersz %2).</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site&apos;s manifest is for another meta than the one it served. The site may be in the middle of an update; try again in a few minutes.</source>
        <translation>Manifest strony synchronizacji dotyczy innego pliku meta niż ten, który strona udostępniła. Strona może być właśnie aktualizowana; spróbuj ponownie za kilka minut.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site offers an older profile (number %1) than one this program accepted before (number %2); it refuses to go back.</source>
        <translation>Strona synchronizacji oferuje starszy profil (numer %1) niż ten, który program już przyjął (numer %2); program nie cofa się do starszego.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The sync site&apos;s meta is malformed: %1 (line %2).</source>
        <translation>Plik meta strony synchronizacji jest uszkodzony: %1 (wiersz %2).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The sync site&apos;s manifest does not list the loader installer.</source>
        <translation>Manifest strony synchronizacji nie zawiera instalatora loadera.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site&apos;s manifest does not list the mod %1 that its meta names.</source>
        <translation>Manifest strony synchronizacji nie zawiera moda %1, którego wymienia plik meta.</translation>
    </message>
</context>
<context>
    <name>NetworkErrors</name>
    <message>
        <location filename="../src/net/NetworkErrors.cpp" line="+106"/>
        <source>the sync server answered %1</source>
        <translation>serwer synchronizacji odpowiedział %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the sync server answered %1 %2</source>
        <translation>serwer synchronizacji odpowiedział %1 %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the sync server refused the connection (is it running?)</source>
        <translation>serwer synchronizacji odrzucił połączenie (czy jest uruchomiony?)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the sync server&apos;s host &quot;%1&quot; could not be found</source>
        <translation>nie znaleziono hosta „%1” serwera synchronizacji</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the sync server closed the connection before the file was complete</source>
        <translation>serwer synchronizacji zamknął połączenie, zanim plik był kompletny</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the sync server&apos;s certificate could not be verified, so the connection is not safe (%1)</source>
        <translation>nie udało się zweryfikować certyfikatu serwera synchronizacji, więc połączenie nie jest bezpieczne (%1)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>the sync server redirected too many times</source>
        <translation>serwer synchronizacji przekierował zbyt wiele razy</translation>
    </message>
</context>
<context>
    <name>OptionalModsPage</name>
    <message>
        <location filename="../src/wizard/OptionalModsPage.cpp" line="+17"/>
        <source>Optional Mods</source>
        <translation>Opcjonalne mody</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Your server owner lets you leave out these mods. Ticked mods are installed; a mod you untick is not downloaded, and removed if it was installed. You can change this on every later run.</source>
        <translation>Właściciel serwera pozwala pominąć te mody. Zaznaczone mody są instalowane; odznaczony mod nie jest pobierany i zostaje usunięty, jeśli był zainstalowany. Możesz to zmienić przy każdym kolejnym uruchomieniu.</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Update &gt;</source>
        <translation>Aktualizuj &gt;</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Create &gt;</source>
        <translation>Utwórz &gt;</translation>
    </message>
</context>
<context>
    <name>PackDocument</name>
    <message>
        <location filename="../src/site/PackDocument.cpp" line="+250"/>
        <source>The sync site&apos;s pack document is not signed (no pack.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation>Opis paczki na stronie synchronizacji nie jest podpisany (brak pack.minisig), a ten program przyjmuje tylko profil podpisany przez właściciela serwera.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s pack document is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation>Podpis opisu paczki na stronie synchronizacji jest nieprawidłowy: %1. Strona mogła zostać podmieniona; zapytaj właściciela serwera.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync site&apos;s pack document is malformed: %1 (line %2).</source>
        <translation>Opis paczki na stronie synchronizacji jest uszkodzony: %1 (wiersz %2).</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync site&apos;s pack document belongs to another publish than its manifest. The server owner may be publishing right now; try again in a few minutes.</source>
        <translation>Opis paczki na stronie synchronizacji dotyczy innej publikacji niż jego manifest. Właściciel serwera może właśnie publikować; spróbuj ponownie za kilka minut.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The sync site&apos;s pack document names %1, which is neither a mod nor a file of the profile. Tell the server owner.</source>
        <translation>Opis paczki na stronie synchronizacji wymienia %1, który nie jest ani modem, ani plikiem profilu. Powiadom właściciela serwera.</translation>
    </message>
</context>
<context>
    <name>PageFlow</name>
    <message>
        <location filename="../src/wizard/PageFlow.cpp" line="+58"/>
        <source>The log of this run is in %1</source>
        <translation>Dziennik tego uruchomienia jest w %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Sync Error</source>
        <translation>Błąd synchronizacji</translation>
    </message>
</context>
<context>
    <name>PartFile</name>
    <message>
        <location filename="../src/core/PartFile.cpp" line="+47"/>
        <source>no unused temporary name was found</source>
        <translation>nie znaleziono wolnej nazwy tymczasowej</translation>
    </message>
</context>
<context>
    <name>ProfileFileSyncer</name>
    <message>
        <location filename="../src/core/ProfileFileSyncer.cpp" line="+41"/>
        <source>Cannot install %1: %2.</source>
        <translation>Nie można zainstalować %1: %2.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the folder %1 could not be created</source>
        <translation>nie udało się utworzyć folderu %1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>a folder of that name is in its place</source>
        <translation>w jego miejscu jest folder o tej nazwie</translation>
    </message>
</context>
<context>
    <name>ProfileFiles</name>
    <message>
        <location filename="../src/core/ProfileFiles.cpp" line="+227"/>
        <source>the folder %1 is a link, and nothing is written or deleted through a link</source>
        <translation>folder %1 jest dowiązaniem, a przez dowiązanie nic nie jest zapisywane ani usuwane</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 is a file, not a folder</source>
        <translation>%1 to plik, a nie folder</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Cannot install %1: the folder %2 on your disk is a link, and nothing is written through a link. Put a real folder in its place and sync again.</source>
        <translation>Nie można zainstalować %1: folder %2 na twoim dysku jest dowiązaniem, a przez dowiązanie nic nie jest zapisywane. Umieść w jego miejscu prawdziwy folder i zsynchronizuj ponownie.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Cannot install %1: your own file %2 is where a folder of that name must go. Move the file elsewhere and sync again.</source>
        <translation>Nie można zainstalować %1: twój własny plik %2 znajduje się tam, gdzie musi być folder o tej nazwie. Przenieś plik w inne miejsce i zsynchronizuj ponownie.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Cannot install %1: the folder %2 on your disk holds files of your own. Move it elsewhere and sync again.</source>
        <translation>Nie można zainstalować %1: folder %2 na twoim dysku zawiera twoje własne pliki. Przenieś go w inne miejsce i zsynchronizuj ponownie.</translation>
    </message>
</context>
<context>
    <name>ProfileSyncAction</name>
    <message>
        <location filename="../src/core/ProfileSyncAction.cpp" line="+31"/>
        <source>%1 is in the way: it is a file, not a folder.</source>
        <translation>%1 przeszkadza: to plik, a nie folder.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Nothing can be created in %1: you may not write there, or the disk is read-only.</source>
        <translation>W %1 nie można nic utworzyć: nie masz tam prawa zapisu albo dysk jest tylko do odczytu.</translation>
    </message>
    <message>
        <location line="+139"/>
        <source>Cannot create the profile folder %1</source>
        <translation>Nie można utworzyć folderu profilu %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Your choice of optional mods cannot be kept: %1.</source>
        <translation>Nie można zapisać twojego wyboru opcjonalnych modów: %1.</translation>
    </message>
</context>
<context>
    <name>SiteDocumentChain</name>
    <message>
        <location filename="../src/core/SiteDocumentChain.cpp" line="-204"/>
        <source>The sync site has no manifest, but this program only accepts a profile signed by the server owner. Ask the server owner to publish the site signed.</source>
        <translation>Strona synchronizacji nie ma manifestu, a ten program przyjmuje tylko profil podpisany przez właściciela serwera. Poproś właściciela serwera o opublikowanie podpisanej strony.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The sync site served this install a manifest before (number %1) but now has none, so nothing it sends could be checked; this program refuses it. Someone between you and the server may have removed the manifest. Ask the server owner.</source>
        <translation>Strona synchronizacji wcześniej dostarczyła tej instalacji manifest (numer %1), ale teraz go nie ma, więc niczego, co wysyła, nie da się sprawdzić; ten program ją odrzuca. Ktoś między tobą a serwerem mógł usunąć manifest. Zapytaj właściciela serwera.</translation>
    </message>
    <message>
        <location line="+120"/>
        <source>The sync site does not serve its pack document (&quot;pack&quot;), which its manifest names. Tell the server owner: the web server may not be set up to serve it.</source>
        <translation>Strona synchronizacji nie udostępnia opisu paczki (&quot;pack&quot;), choć jej manifest go wymienia. Powiadom właściciela serwera: serwer WWW może nie być ustawiony, by go udostępniać.</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>The sync site&apos;s pack document belongs to another publish than its manifest. The server owner may be publishing right now; try again in a few minutes.</source>
        <translation>Opis paczki na stronie synchronizacji dotyczy innej publikacji niż jego manifest. Właściciel serwera może właśnie publikować; spróbuj ponownie za kilka minut.</translation>
    </message>
</context>
<context>
    <name>SiteRecord</name>
    <message>
        <location filename="../src/core/SiteRecord.cpp" line="+132"/>
        <source>Could not read the sync site&apos;s profile number from %1: %2.</source>
        <translation>Nie udało się odczytać numeru profilu strony synchronizacji z %1: %2.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Could not record the sync site&apos;s profile number in %1: %2.</source>
        <translation>Nie udało się zapisać numeru profilu strony synchronizacji w %1: %2.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>this program&apos;s public key is not a minisign public key</source>
        <translation>klucz publiczny tego programu nie jest kluczem publicznym minisign</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>the profile folder could not be synced to disk</source>
        <translation>nie udało się zapisać folderu profilu na dysku</translation>
    </message>
</context>
<context>
    <name>SyncPage</name>
    <message>
        <location filename="../src/wizard/SyncPage.cpp" line="+17"/>
        <source>Syncing...</source>
        <translation>Synchronizacja...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Corvane is downloading the server&apos;s mods and files. Keep this window open until it is done.</source>
        <translation>Corvane pobiera mody i pliki serwera. Nie zamykaj tego okna, dopóki nie skończy.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Sync progress</source>
        <translation>Postęp synchronizacji</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Sync Finished</source>
        <translation>Synchronizacja zakończona</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All files are in place. Click %1 to finish.</source>
        <translation>Wszystkie pliki są na miejscu. Kliknij %1, aby zakończyć.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Next</source>
        <translation>Dalej</translation>
    </message>
</context>
<context>
    <name>SyncProgress</name>
    <message numerus="yes">
        <location filename="../src/core/SyncProgress.cpp" line="+18"/>
        <source>%1 of %n files - %2 of %3</source>
        <translation>
            <numerusform>%1 z %n pliku - %2 z %3</numerusform>
            <numerusform>%1 z %n plików - %2 z %3</numerusform>
            <numerusform>%1 z %n plików - %2 z %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%1 of %n files - %2</source>
        <translation>
            <numerusform>%1 z %n pliku - %2</numerusform>
            <numerusform>%1 z %n plików - %2</numerusform>
            <numerusform>%1 z %n plików - %2</numerusform>
        </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Installing the mod loader...</source>
        <translation>Instalowanie mod loadera...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Downloading %1</source>
        <translation>Pobieranie: %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync server is busy; asking again in %1 s</source>
        <translation>Serwer synchronizacji jest zajęty; ponowna próba za %1 s</translation>
    </message>
</context>
<context>
    <name>TransferBatch</name>
    <message>
        <location filename="../src/core/TransferBatch.cpp" line="+78"/>
        <source>The folder %1 could not be synced to disk: %2.</source>
        <translation>Nie udało się zapisać folderu %1 na dysku: %2.</translation>
    </message>
</context>
<context>
    <name>TransferQueue</name>
    <message>
        <location filename="../src/core/TransferQueue.cpp" line="+26"/>
        <source>1 second</source>
        <translation>1 s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 seconds</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <location filename="../src/core/BatchCommitter.cpp" line="+31"/>
        <source>the disk is full</source>
        <translation>dysk jest pełny</translation>
    </message>
    <message>
        <location filename="../src/core/TransferQueue.cpp" line="+115"/>
        <source>that is not a plain file name</source>
        <translation>to nie jest zwykła nazwa pliku</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the folder does not exist</source>
        <translation>folder nie istnieje</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>a folder of that name is in its place</source>
        <translation>w jego miejscu jest folder o tej nazwie</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Can&apos;t write %1 in %2: %3.</source>
        <translation>Nie można zapisać %1 w %2: %3.</translation>
    </message>
    <message>
        <location line="+198"/>
        <source>a link of that name is in its place and could not be removed (%1)</source>
        <translation>w jego miejscu jest dowiązanie o tej nazwie, którego nie udało się usunąć (%1)</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+69"/>
        <location line="+125"/>
        <source>the file could not be written (%1)</source>
        <translation>nie udało się zapisać pliku (%1)</translation>
    </message>
    <message>
        <location line="-74"/>
        <source>the sync server sent another part of it than was asked for</source>
        <translation>serwer synchronizacji wysłał inną część pliku niż ta, o którą proszono</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>it is larger than %1 MB</source>
        <translation>jest większy niż %1 MB</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it is larger than %1 KB</source>
        <translation>jest większy niż %1 KB</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the sync server sent more than the %1 bytes that the site announces</source>
        <translation>serwer synchronizacji wysłał więcej niż %1 bajtów zapowiedzianych przez stronę</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>the sync server sent fewer than %1 bytes in %2</source>
        <translation>serwer synchronizacji wysłał mniej niż %1 bajtów w ciągu %2</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>no data arrived from the sync server for %1</source>
        <translation>przez %1 z serwera synchronizacji nie nadeszły żadne dane</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>the sync server redirected it to another server (%1), which is not followed</source>
        <translation>serwer synchronizacji przekierował go na inny serwer (%1), a takie przekierowanie nie jest wykonywane</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the sync server redirected too many times</source>
        <translation>serwer synchronizacji przekierował zbyt wiele razy</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>the sync server sent it compressed (%1), which is not accepted</source>
        <translation>serwer synchronizacji wysłał go w postaci skompresowanej (%1), czego się nie akceptuje</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the sync server closed the connection before the file was complete</source>
        <translation>serwer synchronizacji zamknął połączenie, zanim plik był kompletny</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>it has %1 bytes, not the %2 that the site announces</source>
        <translation>ma %1 bajtów, a nie %2 zapowiedzianych przez stronę</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>its pieces did not add up to the published file</source>
        <translation>jego części nie składają się na opublikowany plik</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its contents differ from what the server owner published (SHA-256 mismatch)</source>
        <translation>jego zawartość różni się od tego, co opublikował właściciel serwera (niezgodny SHA-256)</translation>
    </message>
    <message>
        <location filename="../src/core/BatchCommitter.cpp" line="+53"/>
        <source>the file could not be saved (%1)</source>
        <translation>nie udało się zapisać pliku (%1)</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/core/TransferQueue.cpp" line="+176"/>
        <source>Could not download &quot;%1&quot; after %n tries: %2.</source>
        <translation>
            <numerusform>Nie udało się pobrać „%1” po %n próbie: %2.</numerusform>
            <numerusform>Nie udało się pobrać „%1” po %n próbach: %2.</numerusform>
            <numerusform>Nie udało się pobrać „%1” po %n próbach: %2.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Could not download &quot;%1&quot;: %2.</source>
        <translation>Nie udało się pobrać „%1”: %2.</translation>
    </message>
</context>
<context>
    <name>WelcomePage</name>
    <message>
        <location filename="../src/wizard/WelcomePage.cpp" line="+11"/>
        <source>Welcome to Corvane!</source>
        <translation>Witaj w Corvane!</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Create &gt;</source>
        <translation>Utwórz &gt;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Corvane is a platform distributed by your server owner to streamline the installation and updating of mods. &lt;br&gt;&lt;br&gt;&lt;b&gt;Having trouble connecting to the Minecraft server?&lt;/b&gt; Try re-running Corvane.</source>
        <translation>Corvane to platforma udostępniana przez właściciela Twojego serwera, która ułatwia instalowanie i aktualizowanie modów. &lt;br&gt;&lt;br&gt;&lt;b&gt;Masz problem z połączeniem z serwerem Minecraft?&lt;/b&gt; Uruchom Corvane ponownie.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <location filename="../src/main.cpp" line="+88"/>
        <source>Downloading Corvane %1...</source>
        <translation>Pobieranie Corvane %1...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Updating Corvane</source>
        <translation>Aktualizowanie Corvane</translation>
    </message>
    <message>
        <location line="+72"/>
        <source>Error Fetching Sync Metadata</source>
        <translation>Błąd pobierania metadanych synchronizacji</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>Update Interrupted</source>
        <translation>Aktualizacja przerwana</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>An update of Corvane was interrupted and could not be finished, so Corvane&apos;s files are incomplete. Please install Corvane again.</source>
        <translation>Aktualizacja programu Corvane została przerwana i nie mogła zostać dokończona, więc pliki programu Corvane są niekompletne. Zainstaluj Corvane ponownie.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Invalid Launcher</source>
        <translation>Nieprawidłowy launcher</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Could not find official Minecraft Launcher! Please install and use it.</source>
        <translation>Nie znaleziono oficjalnego Minecraft Launcher! Zainstaluj go i używaj go.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Corvane looked for the launcher&apos;s folder at %1. Install the Minecraft Launcher, start it once, then run Corvane again.</source>
        <translation>Corvane szukał folderu launchera w %1. Zainstaluj Minecraft Launcher, uruchom go raz, a potem ponownie uruchom Corvane.</translation>
    </message>
    <message>
        <location line="-185"/>
        <source>No Java</source>
        <translation>Brak Javy</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No Java was found on your system, install at least Java 21.</source>
        <translation>W systemie nie znaleziono Javy; zainstaluj co najmniej Javę 21.</translation>
    </message>
</context>
</TS>
