<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>ExistingInstancePage</name>
    <message>
        <location filename="../src/wizard/ExistingInstancePage.cpp" line="+38"/>
        <source>Existing Instance Found!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Update &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>It seems you already have an instance of Corvane installed! If you wish to update, continue to the next page.&lt;br&gt;&lt;br&gt;If you want to &lt;b&gt;add custom mods&lt;/b&gt; that are excluded from syncing, browse the profile using the button below and add a &apos;!&apos; to the start of the file names of custom mods (e.g. !test.jar).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Instance Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+45"/>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-43"/>
        <source>Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Remove Corvane Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Are you sure you want to remove the current profile?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This will remove all client data including binds, map data and video settings!

What goes:
- the profile folder %1, files in it: %2, of them your own &quot;!&quot; files: %3
- the &quot;%4&quot; installation in the Minecraft Launcher

The folder is moved to the trash, from where you can restore it. Where the system has no trash for it, it is deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+35"/>
        <source>The profile folder %1 was moved to the trash; you can restore it from there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The profile folder %1 was deleted: the system has no trash for it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Some files in %1 could not be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The folder could not be moved to the trash either. Close the game and every window that shows the folder, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The &quot;%1&quot; installation was removed from the Minecraft Launcher.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The Minecraft Launcher had no &quot;%1&quot; installation to remove.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The launcher profile entry could not be removed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Removed Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Finished removing profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Profile Not Fully Removed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <location filename="../src/site/FileList.cpp" line="+217"/>
        <source>The sync site&apos;s file list is not signed (no files.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s file list is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+19"/>
        <source>The sync site&apos;s file list is for another manifest than the one it served. The site may be in the middle of an update; try again in a few minutes.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileSyncer</name>
    <message>
        <location filename="../src/core/FileSyncer.cpp" line="+46"/>
        <source>The mods folder %1 could not be synced to disk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Could not delete the old mod &quot;%1&quot;: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FinishingUpPage</name>
    <message>
        <location filename="../src/wizard/FinishingUpPage.cpp" line="+11"/>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Sync has finished! To play:

1. Open the Minecraft Launcher.
2. In the list of installations beside the Play button, choose &quot;%1&quot;.
3. Press Play.

The Installations tab of the launcher lists &quot;%1&quot; too.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HttpClient</name>
    <message>
        <location filename="../src/core/HttpClient.cpp" line="+97"/>
        <source>this build of the program cannot make secure (https) connections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+94"/>
        <source>the server&apos;s answer has headers too long to be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+113"/>
        <location line="+11"/>
        <location line="+22"/>
        <source>the server&apos;s answer could not be read as HTTP</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Initialise</name>
    <message>
        <location filename="../src/core/Initialise.cpp" line="+185"/>
        <source>Network error occurred and failed to fetch metadata

%1.

Corvane asked the sync server for %2, its list of mods.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync server&apos;s list of mods (%1) cannot be used: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Malformed metadata

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Malformed metadata

%1

Refused line: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Network error occurred and failed to fetch metadata

%1 (the site&apos;s &quot;%2&quot;).

Corvane asked the sync server for %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstallRecord</name>
    <message>
        <location filename="../src/core/InstallRecord.cpp" line="+74"/>
        <source>it has fewer than five fields</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the SHA-256 is not 64 lower-case hex digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the size or the modification time is not a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the file id is neither &quot;-&quot; nor two numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the path is not valid UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the path %1 is no file the program installs: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+85"/>
        <source>it is larger than %1 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its last line is cut short</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>its first line is not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the path %1 is there twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>line %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Could not write the record of installed files %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>the profile folder could not be synced to disk</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LauncherProfiles</name>
    <message>
        <location filename="../src/core/LauncherProfiles.cpp" line="+52"/>
        <source>%1 could not be written (%2); it is left as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Corvane&apos;s change would not leave %1 a file the launcher can read, so it is left as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+315"/>
        <source>%1 does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Corvane looked for it in %1. Start the Minecraft Launcher once, so that it writes the file, then run Corvane again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 could not be read: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Corrupt %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 is not the launcher&apos;s list of installations as Corvane knows it (JSON text with a &quot;profiles&quot; object), so Corvane changes nothing in it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <location line="+48"/>
        <location line="+19"/>
        <source>Cannot write to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-33"/>
        <source>Cannot read %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Insufficient read permissions to add profile to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Insufficient read permissions to remove profile from %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoaderInstaller</name>
    <message>
        <location filename="../src/core/LoaderInstaller.cpp" line="+104"/>
        <source>Cannot find loader.jar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The mod loader&apos;s installer should be at %1, but it is not there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+59"/>
        <source>The loader installer crashed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The loader installer failed with exit code %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Java could not be started to install the loader: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWizard</name>
    <message>
        <location filename="../src/wizard/MainWizard.cpp" line="+29"/>
        <source>Corvane</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Manifest</name>
    <message>
        <location filename="../src/site/Manifest.cpp" line="+184"/>
        <source>The sync site&apos;s manifest is not signed (no manifest.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s manifest is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The sync site&apos;s manifest is for another meta than the one it served. The site may be in the middle of an update; try again in a few minutes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site offers an older profile (number %1) than one this program accepted before (number %2); it refuses to go back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The sync site&apos;s meta is malformed: %1 (line %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The sync site&apos;s manifest does not list the loader installer.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NetworkErrors</name>
    <message>
        <location filename="../src/core/NetworkErrors.cpp" line="+95"/>
        <source>the sync server answered %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the sync server answered %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the sync server refused the connection (is it running?)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the sync server&apos;s host &quot;%1&quot; could not be found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the sync server closed the connection before the file was complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the sync server&apos;s certificate could not be verified, so the connection is not safe (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>the sync server redirected too many times</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageFlow</name>
    <message>
        <location filename="../src/wizard/PageFlow.cpp" line="+58"/>
        <source>The log of this run is in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Sync Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PartFile</name>
    <message>
        <location filename="../src/core/PartFile.cpp" line="+55"/>
        <source>no unused temporary name was found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileFileSyncer</name>
    <message>
        <location filename="../src/core/ProfileFileSyncer.cpp" line="+27"/>
        <source>Cannot install %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the folder %1 could not be created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>a folder of that name is in its place</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+38"/>
        <source>The folder %1 could not be synced to disk.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileFiles</name>
    <message>
        <location filename="../src/core/ProfileFiles.cpp" line="+85"/>
        <source>the folder %1 is a link, and nothing is written or deleted through a link</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileSyncAction</name>
    <message>
        <location filename="../src/core/ProfileSyncAction.cpp" line="+31"/>
        <source>%1 is in the way: it is a file, not a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Nothing can be created in %1: you may not write there, or the disk is read-only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+45"/>
        <source>Cannot create the profile folder %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SiteRecord</name>
    <message>
        <location filename="../src/core/SiteRecord.cpp" line="+132"/>
        <source>Could not read the sync site&apos;s profile number from %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Could not record the sync site&apos;s profile number in %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>this program&apos;s public key is not a minisign public key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+24"/>
        <source>the profile folder could not be synced to disk</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SyncPage</name>
    <message>
        <location filename="../src/wizard/SyncPage.cpp" line="+17"/>
        <source>Syncing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Corvane is downloading the server&apos;s mods and files. Keep this window open until it is done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Sync status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Sync progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Files synced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Sync Finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All files are in place. Click %1 to finish.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SyncProgress</name>
    <message numerus="yes">
        <location filename="../src/core/SyncProgress.cpp" line="+18"/>
        <source>%1 of %n files - %2 of %3</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%1 of %n files - %2</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Installing the mod loader...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Downloading %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync server is busy; asking again in %1 s</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TransferQueue</name>
    <message>
        <location filename="../src/core/TransferQueue.cpp" line="+30"/>
        <source>1 second</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the disk is full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+95"/>
        <source>that is not a plain file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the folder does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>a folder of that name is in its place</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Can&apos;t write %1 in %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+68"/>
        <source>a link of that name is in its place and could not be removed (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+65"/>
        <location line="+89"/>
        <source>the file could not be written (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-48"/>
        <source>the sync server sent another part of it than was asked for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+41"/>
        <source>the sync server sent more than the %1 bytes that the site announces</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+29"/>
        <source>the sync server sent fewer than %1 bytes in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>no data arrived from the sync server for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the sync server redirected it to another server (%1), which is not followed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the sync server redirected too many times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+24"/>
        <source>the sync server sent it compressed (%1), which is not accepted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the sync server closed the connection before the file was complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>it has %1 bytes, not the %2 that the site announces</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>its pieces did not add up to the published file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its contents differ from what the server owner published (SHA-256 mismatch)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+163"/>
        <source>the file could not be saved (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <location line="+28"/>
        <source>Could not download &quot;%1&quot; after %n tries: %2.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Could not download &quot;%1&quot;: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WelcomePage</name>
    <message>
        <location filename="../src/wizard/WelcomePage.cpp" line="+12"/>
        <source>Welcome to Corvane!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Create &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Corvane is a platform distributed by your server owner to streamline the installation and updating of mods. &lt;br&gt;&lt;br&gt;&lt;b&gt;Having trouble connecting to the Minecraft server?&lt;/b&gt; Try re-running Corvane.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <location filename="../src/main.cpp" line="+32"/>
        <source>Error Fetching Sync Metadata</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Invalid Launcher</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Could not find official Minecraft Launcher! Please install and use it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Corvane looked for the launcher&apos;s folder at %1. Install the Minecraft Launcher, start it once, then run Corvane again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No Java</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No Java was found on your system, install at least Java 21.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
