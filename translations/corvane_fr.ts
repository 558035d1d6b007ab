<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>ExistingInstancePage</name>
    <message>
        <location filename="../src/wizard/ExistingInstancePage.cpp" line="+39"/>
        <source>Existing Instance Found!</source>
        <translation>Installation existante trouvée !</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Update &gt;</source>
        <translation>Mettre à jour &gt;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>It seems you already have an instance of Corvane installed! If you wish to update, continue to the next page.&lt;br&gt;&lt;br&gt;If you want to &lt;b&gt;add custom mods&lt;/b&gt; that are excluded from syncing, browse the profile using the button below and add a &apos;!&apos; to the start of the file names of custom mods (e.g. !test.jar).</source>
        <translation>Il semble que Corvane soit déjà installé ! Pour mettre à jour, passez à la page suivante.&lt;br&gt;&lt;br&gt;Pour &lt;b&gt;ajouter vos propres mods&lt;/b&gt;, exclus de la synchronisation, ouvrez le profil avec le bouton ci-dessous et ajoutez un « ! » au début du nom de fichier de vos mods (par ex. !test.jar).</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Instance Tools</source>
        <translation>Outils de l&apos;installation</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+60"/>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <location line="-57"/>
        <source>Asks first, then moves the profile folder to the trash and removes the installation from the Minecraft Launcher.</source>
        <translation>Demande d&apos;abord confirmation, puis déplace le dossier du profil dans la corbeille et retire l&apos;installation du Minecraft Launcher.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Browse...</source>
        <translation>Parcourir...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Opens the profile folder, where your own mods go.</source>
        <translation>Ouvre le dossier du profil, où vont vos propres mods.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Choose optional mods...</source>
        <translation>Choisir les mods facultatifs...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Shows the mods your server owner lets you leave out, to choose which are installed.</source>
        <translation>Affiche les mods que le propriétaire du serveur vous permet d'omettre, pour choisir ceux qui sont installés.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Remove Corvane Profile</source>
        <translation>Supprimer le profil Corvane</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Are you sure you want to remove the current profile?</source>
        <translation>Voulez-vous vraiment supprimer le profil actuel ?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This will remove all client data including binds, map data and video settings!

What goes:
- the profile folder %1, files in it: %2, of them your own &quot;!&quot; files: %3
- the &quot;%4&quot; installation in the Minecraft Launcher

The folder is moved to the trash, from where you can restore it. Where the system has no trash for it, it is deleted.</source>
        <translation>Toutes les données du jeu seront supprimées, y compris les touches, les données de carte et les réglages vidéo !

Ce qui part :
- le dossier du profil %1, fichiers qu&apos;il contient : %2, dont vos propres fichiers « ! » : %3
- l&apos;installation « %4 » dans le Minecraft Launcher

Le dossier est déplacé dans la corbeille, d&apos;où vous pouvez le restaurer. Si le système n&apos;a pas de corbeille pour lui, il est supprimé.</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>The profile folder %1 was moved to the trash; you can restore it from there.</source>
        <translation>Le dossier du profil %1 a été déplacé dans la corbeille ; vous pouvez le restaurer depuis celle-ci.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The profile folder %1 was deleted: the system has no trash for it.</source>
        <translation>Le dossier du profil %1 a été supprimé : le système n&apos;a pas de corbeille pour lui.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Some files in %1 could not be deleted.</source>
        <translation>Certains fichiers de %1 n&apos;ont pas pu être supprimés.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The folder could not be moved to the trash either. Close the game and every window that shows the folder, then try again.</source>
        <translation>Le dossier n&apos;a pas non plus pu être déplacé dans la corbeille. Fermez le jeu et toutes les fenêtres qui affichent le dossier, puis réessayez.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The &quot;%1&quot; installation was removed from the Minecraft Launcher.</source>
        <translation>L&apos;installation « %1 » a été retirée du Minecraft Launcher.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The Minecraft Launcher had no &quot;%1&quot; installation to remove.</source>
        <translation>Le Minecraft Launcher n&apos;avait aucune installation « %1 » à retirer.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The launcher profile entry could not be removed: %1</source>
        <translation>L&apos;entrée du profil du launcher n&apos;a pas pu être retirée : %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Removed Profile</source>
        <translation>Profil supprimé</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Finished removing profile.</source>
        <translation>Suppression du profil terminée.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Profile Not Fully Removed</source>
        <translation>Profil pas entièrement supprimé</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <location filename="../src/site/FileList.cpp" line="+218"/>
        <source>The sync site&apos;s file list is not signed (no files.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation>La liste de fichiers du site de synchronisation n&apos;est pas signée (pas de files.minisig), mais ce programme n&apos;accepte qu&apos;un profil signé par le propriétaire du serveur.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s file list is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation>La signature de la liste de fichiers du site de synchronisation n&apos;est pas valide : %1. Le site a peut-être été modifié par un tiers ; demandez au propriétaire du serveur.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The sync site&apos;s file list is malformed: %1 (line %2).</source>
        <translation>La liste de fichiers du site de synchronisation est mal formée : %1 (ligne %2).</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync site&apos;s file list is for another manifest than the one it served. The site may be in the middle of an update; try again in a few minutes.</source>
        <translation>La liste de fichiers du site de synchronisation correspond à un autre manifeste que celui qu&apos;il a fourni. Le site est peut-être en cours de mise à jour ; réessayez dans quelques minutes.</translation>
    </message>
</context>
<context>
    <name>FileSyncer</name>
    <message>
        <location filename="../src/core/FileSyncer.cpp" line="+75"/>
        <source>Could not delete the old mod %1: %2.</source>
        <translation>Impossible de supprimer l&apos;ancien mod %1 : %2.</translation>
    </message>
</context>
<context>
    <name>FinishingUpPage</name>
    <message>
        <location filename="../src/wizard/FinishingUpPage.cpp" line="+11"/>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Sync has finished! To play:

1. Open the Minecraft Launcher.
2. In the list of installations beside the Play button, choose &quot;%1&quot;.
3. Press Play.

The Installations tab of the launcher lists &quot;%1&quot; too.</source>
        <translation>La synchronisation est terminée ! Pour jouer :

1. Ouvrez le Minecraft Launcher.
2. Dans la liste des installations à côté du bouton Jouer, choisissez « %1 ».
3. Cliquez sur Jouer.

L&apos;onglet Installations du launcher affiche aussi « %1 ».</translation>
    </message>
</context>
<context>
    <name>FirstPage</name>
    <message>
        <location filename="../src/wizard/FirstPage.cpp" line="+17"/>
        <source>Preparation status</source>
        <translation>État de la préparation</translation>
    </message>
</context>
<context>
    <name>HttpTransport</name>
    <message>
        <location filename="../src/net/HttpTransport.cpp" line="+42"/>
        <source>1 second</source>
        <translation>1 seconde</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 seconds</source>
        <translation>%1 secondes</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the server&apos;s answer could not be read as HTTP</source>
        <translation>la réponse du serveur n&apos;a pas pu être lue comme du HTTP</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the server&apos;s answer has headers too long to be read</source>
        <translation>la réponse du serveur a des en-têtes trop longs pour être lus</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the proxy %1 asks for a user name and password that this computer&apos;s proxy setting does not give (or gives wrongly)</source>
        <translation>le proxy %1 demande un nom d&apos;utilisateur et un mot de passe que le réglage de proxy de cet ordinateur ne donne pas (ou donne mal)</translation>
    </message>
    <message>
        <location line="+313"/>
        <source>the proxy %1 would not connect this computer to the sync server (it answered %2)</source>
        <translation>le proxy %1 n&apos;a pas voulu relier cet ordinateur au serveur de synchronisation (il a répondu %2)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>this build of the program cannot make secure (https) connections</source>
        <translation>cette version du programme ne peut pas établir de connexions sécurisées (https)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the proxy %1 that this computer&apos;s settings name could not be found</source>
        <translation>le proxy %1 indiqué dans les réglages de cet ordinateur est introuvable</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the proxy %1 that this computer&apos;s settings name refused the connection (is it running?)</source>
        <translation>le proxy %1 indiqué dans les réglages de cet ordinateur a refusé la connexion (est-il démarré ?)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>no connection to the proxy %1 could be made within %2</source>
        <translation>aucune connexion au proxy %1 n&apos;a pu être établie en %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>no connection to the sync server at %1 could be made within %2 (is the address right, and can this computer reach it?)</source>
        <translation>aucune connexion au serveur de synchronisation %1 n&apos;a pu être établie en %2 (l&apos;adresse est-elle juste, et cet ordinateur peut-il le joindre ?)</translation>
    </message>
    <message>
        <location line="+205"/>
        <source>it did not arrive within %1</source>
        <translation>il n&apos;est pas arrivé en %1</translation>
    </message>
</context>
<context>
    <name>Initialise</name>
    <message>
        <location filename="../src/core/SiteDocumentChain.cpp" line="+28"/>
        <source>Network error occurred and failed to fetch metadata

%1.

Corvane asked the sync server for %2, its list of mods.</source>
        <translation>Une erreur réseau a empêché de récupérer les métadonnées

%1.

Corvane a demandé %2, sa liste de mods, au serveur de synchronisation.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync server&apos;s list of mods (%1) cannot be used: %2.</source>
        <translation>La liste de mods du serveur de synchronisation (%1) est inutilisable : %2.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Malformed metadata

%1</source>
        <translation>Métadonnées mal formées

%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Malformed metadata

%1

Refused line: %2</source>
        <translation>Métadonnées mal formées

%1

Ligne refusée : %2</translation>
    </message>
    <message>
        <location line="+264"/>
        <source>Network error occurred and failed to fetch metadata

%1 (the site&apos;s &quot;%2&quot;).

Corvane asked the sync server for %3.</source>
        <translation>Une erreur réseau a empêché de récupérer les métadonnées

%1 (le fichier « %2 » du site).

Corvane a demandé %3 au serveur de synchronisation.</translation>
    </message>
</context>
<context>
    <name>InstallRecord</name>
    <message>
        <location filename="../src/core/InstallRecord.cpp" line="+74"/>
        <source>it has fewer than five fields</source>
        <translation>elle a moins de cinq champs</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the SHA-256 is not 64 lower-case hex digits</source>
        <translation>le SHA-256 n&apos;est pas formé de 64 chiffres hexadécimaux en minuscules</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the size or the modification time is not a number</source>
        <translation>la taille ou la date de modification n&apos;est pas un nombre</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the file id is neither &quot;-&quot; nor two numbers</source>
        <translation>l&apos;identifiant de fichier n&apos;est ni « - » ni deux nombres</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the path is not valid UTF-8</source>
        <translation>le chemin n&apos;est pas de l&apos;UTF-8 valide</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the path %1 is no file the program installs: %2</source>
        <translation>le chemin %1 n&apos;est pas un fichier que le programme installe : %2</translation>
    </message>
    <message>
        <location line="+85"/>
        <source>it is larger than %1 MB</source>
        <translation>il fait plus de %1 Mo</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its last line is cut short</source>
        <translation>sa dernière ligne est tronquée</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>its first line is not &quot;%1&quot;</source>
        <translation>sa première ligne n&apos;est pas « %1 »</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the path %1 is there twice</source>
        <translation>le chemin %1 y figure deux fois</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>line %1: %2</source>
        <translation>ligne %1 : %2</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Could not write the record of installed files %1: %2.</source>
        <translation>Impossible d&apos;écrire la liste des fichiers installés %1 : %2.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the profile folder could not be synced to disk</source>
        <translation>le dossier du profil n&apos;a pas pu être écrit sur le disque</translation>
    </message>
</context>
<context>
    <name>LauncherProfiles</name>
    <message>
        <location filename="../src/core/LauncherProfiles.cpp" line="+52"/>
        <source>%1 could not be written (%2); it is left as it was.</source>
        <translation>%1 n&apos;a pas pu être écrit (%2) ; il est laissé tel quel.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Corvane&apos;s change would not leave %1 a file the launcher can read, so it is left as it was.</source>
        <translation>Après la modification de Corvane, le launcher ne pourrait plus lire %1 ; le fichier est donc laissé tel quel.</translation>
    </message>
    <message>
        <location line="+339"/>
        <source>%1 does not exist</source>
        <translation>%1 n&apos;existe pas</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Corvane looked for it in %1. Start the Minecraft Launcher once, so that it writes the file, then run Corvane again.</source>
        <translation>Corvane l&apos;a cherché dans %1. Lancez une fois le Minecraft Launcher pour qu&apos;il crée le fichier, puis relancez Corvane.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 could not be read: %2.</source>
        <translation>%1 n&apos;a pas pu être lu : %2.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Corrupt %1</source>
        <translation>%1 est corrompu</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 is not the launcher&apos;s list of installations as Corvane knows it (JSON text with a &quot;profiles&quot; object), so Corvane changes nothing in it.</source>
        <translation>%1 n&apos;est pas la liste des installations du launcher telle que Corvane la connaît (un texte JSON avec un objet « profiles ») ; Corvane n&apos;y change donc rien.</translation>
    </message>
    <message>
        <location line="+15"/>
        <location line="+48"/>
        <location line="+19"/>
        <source>Cannot write to %1</source>
        <translation>Impossible d&apos;écrire dans %1</translation>
    </message>
    <message>
        <location line="-33"/>
        <source>Cannot read %1</source>
        <translation>Impossible de lire %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Insufficient read permissions to add profile to %1</source>
        <translation>Droits de lecture insuffisants pour ajouter le profil à %1</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Insufficient read permissions to remove profile from %1</source>
        <translation>Droits de lecture insuffisants pour retirer le profil de %1</translation>
    </message>
</context>
<context>
    <name>LoaderInstaller</name>
    <message>
        <location filename="../src/core/LoaderInstaller.cpp" line="+129"/>
        <source>Cannot find loader.jar</source>
        <translation>loader.jar introuvable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The mod loader&apos;s installer should be at %1, but it is not there.</source>
        <translation>L&apos;installateur du chargeur de mods devrait se trouver dans %1, mais il n&apos;y est pas.</translation>
    </message>
    <message numerus="yes">
        <location line="+35"/>
        <source>%n minutes</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 seconds</source>
        <translation>%1 secondes</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The loader installer stopped responding: it wrote nothing for %1, so it was stopped.</source>
        <translation>L&apos;installateur du chargeur ne répond plus : il n&apos;a rien écrit pendant %1, il a donc été arrêté.</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>The loader installer crashed.</source>
        <translation>L&apos;installateur du chargeur a planté.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The loader installer failed with exit code %1.</source>
        <translation>L&apos;installateur du chargeur a échoué avec le code de sortie %1.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Java could not be started to install the loader: %1.

Corvane tried the java at %2.</source>
        <translation>Java n&apos;a pas pu être lancé pour installer le chargeur : %1.

Corvane a essayé le Java situé à l&apos;emplacement %2.</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Its last output:</source>
        <translation>Ses dernières lignes de sortie :</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>The loader installer finished, but it did not make the game version %1 that this profile starts, nor any other. Tell your server owner: the site&apos;s loader id does not match what its installer installs.</source>
        <translation>L&apos;installateur du chargeur a terminé, mais il n&apos;a créé ni la version du jeu %1 que ce profil lance, ni aucune autre. Prévenez le propriétaire du serveur : l&apos;identifiant du chargeur du site ne correspond pas à ce que son installateur installe.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The loader installer finished, but it made the game version %2, not %1 that this profile starts. Tell your server owner: the site&apos;s loader id does not match what its installer installs.</source>
        <translation>L&apos;installateur du chargeur a terminé, mais il a créé la version du jeu %2, et non %1 que ce profil lance. Prévenez le propriétaire du serveur : l&apos;identifiant du chargeur du site ne correspond pas à ce que son installateur installe.</translation>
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
        <translation>Connexion au serveur de synchronisation %1...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Checking the files already installed...</source>
        <translation>Vérification des fichiers déjà installés...</translation>
    </message>
</context>
<context>
    <name>Manifest</name>
    <message>
        <location filename="../src/site/Manifest.cpp" line="+184"/>
        <source>The sync site&apos;s manifest is not signed (no manifest.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation>Le manifeste du site de synchronisation n&apos;est pas signé (pas de manifest.minisig), mais ce programme n&apos;accepte qu&apos;un profil signé par le propriétaire du serveur.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s manifest is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation>La signature du manifeste du site de synchronisation n&apos;est pas valide : %1. Le site a peut-être été modifié par un tiers ; demandez au propriétaire du serveur.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The sync site&apos;s manifest is malformed: %1 (line %2).</source>
        <translation>Le manifeste du site de synchronisation est mal formé : %1 (ligne %2).</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site&apos;s manifest is for another meta than the one it served. The site may be in the middle of an update; try again in a few minutes.</source>
        <translation>Le manifeste du site de synchronisation correspond à un autre meta que celui qu&apos;il a fourni. Le site est peut-être en cours de mise à jour ; réessayez dans quelques minutes.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site offers an older profile (number %1) than one this program accepted before (number %2); it refuses to go back.</source>
        <translation>Le site de synchronisation propose un profil plus ancien (numéro %1) qu&apos;un profil déjà accepté par ce programme (numéro %2) ; il refuse de revenir en arrière.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The sync site&apos;s meta is malformed: %1 (line %2).</source>
        <translation>Le meta du site de synchronisation est mal formé : %1 (ligne %2).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The sync site&apos;s manifest does not list the loader installer.</source>
        <translation>Le manifeste du site de synchronisation ne contient pas l&apos;installateur du chargeur.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site&apos;s manifest does not list the mod %1 that its meta names.</source>
        <translation>Le manifeste du site de synchronisation ne contient pas le mod %1 que son meta nomme.</translation>
    </message>
</context>
<context>
    <name>NetworkErrors</name>
    <message>
        <location filename="../src/net/NetworkErrors.cpp" line="+106"/>
        <source>the sync server answered %1</source>
        <translation>le serveur de synchronisation a répondu %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the sync server answered %1 %2</source>
        <translation>le serveur de synchronisation a répondu %1 %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the sync server refused the connection (is it running?)</source>
        <translation>le serveur de synchronisation a refusé la connexion (est-il démarré ?)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the sync server&apos;s host &quot;%1&quot; could not be found</source>
        <translation>l&apos;hôte « %1 » du serveur de synchronisation est introuvable</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the sync server closed the connection before the file was complete</source>
        <translation>le serveur de synchronisation a fermé la connexion avant la fin du fichier</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the sync server&apos;s certificate could not be verified, so the connection is not safe (%1)</source>
        <translation>le certificat du serveur de synchronisation n&apos;a pas pu être vérifié, la connexion n&apos;est donc pas sûre (%1)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>the sync server redirected too many times</source>
        <translation>le serveur de synchronisation a redirigé trop de fois</translation>
    </message>
</context>
<context>
    <name>OptionalModsPage</name>
    <message>
        <location filename="../src/wizard/OptionalModsPage.cpp" line="+17"/>
        <source>Optional Mods</source>
        <translation>Mods facultatifs</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Your server owner lets you leave out these mods. Ticked mods are installed; a mod you untick is not downloaded, and removed if it was installed. You can change this on every later run.</source>
        <translation>Le propriétaire du serveur vous permet d'omettre ces mods. Les mods cochés sont installés ; un mod décoché n'est pas téléchargé, et il est supprimé s'il était installé. Vous pourrez changer cela à chaque lancement.</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Update &gt;</source>
        <translation>Mettre à jour &gt;</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Create &gt;</source>
        <translation>Créer &gt;</translation>
    </message>
</context>
<context>
    <name>PackDocument</name>
    <message>
        <location filename="../src/site/PackDocument.cpp" line="+250"/>
        <source>The sync site&apos;s pack document is not signed (no pack.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation>La description du pack du site de synchronisation n&apos;est pas signée (pas de pack.minisig), mais ce programme n&apos;accepte qu&apos;un profil signé par le propriétaire du serveur.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s pack document is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation>La signature de la description du pack du site de synchronisation n&apos;est pas valide : %1. Le site a peut-être été modifié par un tiers ; demandez au propriétaire du serveur.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync site&apos;s pack document is malformed: %1 (line %2).</source>
        <translation>La description du pack du site de synchronisation est mal formée : %1 (ligne %2).</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync site&apos;s pack document belongs to another publish than its manifest. The server owner may be publishing right now; try again in a few minutes.</source>
        <translation>La description du pack du site de synchronisation appartient à une autre publication que son manifeste. Le propriétaire du serveur est peut-être en train de publier ; réessayez dans quelques minutes.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The sync site&apos;s pack document names %1, which is neither a mod nor a file of the profile. Tell the server owner.</source>
        <translation>La description du pack du site de synchronisation nomme %1, qui n&apos;est ni un mod ni un fichier du profil. Prévenez le propriétaire du serveur.</translation>
    </message>
</context>
<context>
    <name>PageFlow</name>
    <message>
        <location filename="../src/wizard/PageFlow.cpp" line="+58"/>
        <source>The log of this run is in %1</source>
        <translation>Le journal de cette exécution se trouve dans %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Sync Error</source>
        <translation>Erreur de synchronisation</translation>
    </message>
</context>
<context>
    <name>PartFile</name>
    <message>
        <location filename="../src/core/PartFile.cpp" line="+47"/>
        <source>no unused temporary name was found</source>
        <translation>aucun nom temporaire libre n&apos;a été trouvé</translation>
    </message>
</context>
<context>
    <name>ProfileFileSyncer</name>
    <message>
        <location filename="../src/core/ProfileFileSyncer.cpp" line="+41"/>
        <source>Cannot install %1: %2.</source>
        <translation>Impossible d&apos;installer %1 : %2.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the folder %1 could not be created</source>
        <translation>le dossier %1 n&apos;a pas pu être créé</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>a folder of that name is in its place</source>
        <translation>un dossier de ce nom se trouve à sa place</translation>
    </message>
</context>
<context>
    <name>ProfileFiles</name>
    <message>
        <location filename="../src/core/ProfileFiles.cpp" line="+227"/>
        <source>the folder %1 is a link, and nothing is written or deleted through a link</source>
        <translation>le dossier %1 est un lien, et rien n&apos;est écrit ni supprimé à travers un lien</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 is a file, not a folder</source>
        <translation>%1 est un fichier, pas un dossier</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Cannot install %1: the folder %2 on your disk is a link, and nothing is written through a link. Put a real folder in its place and sync again.</source>
        <translation>Impossible d&apos;installer %1 : le dossier %2 sur votre disque est un lien, et rien n&apos;est écrit à travers un lien. Mettez un vrai dossier à sa place et synchronisez à nouveau.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Cannot install %1: your own file %2 is where a folder of that name must go. Move the file elsewhere and sync again.</source>
        <translation>Impossible d&apos;installer %1 : votre propre fichier %2 se trouve là où doit aller un dossier de ce nom. Déplacez le fichier ailleurs et synchronisez à nouveau.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Cannot install %1: the folder %2 on your disk holds files of your own. Move it elsewhere and sync again.</source>
        <translation>Impossible d&apos;installer %1 : le dossier %2 sur votre disque contient vos propres fichiers. Déplacez-le ailleurs et synchronisez à nouveau.</translation>
    </message>
</context>
<context>
    <name>ProfileSyncAction</name>
    <message>
        <location filename="../src/core/ProfileSyncAction.cpp" line="+31"/>
        <source>%1 is in the way: it is a file, not a folder.</source>
        <translation>%1 gêne : c&apos;est un fichier, pas un dossier.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Nothing can be created in %1: you may not write there, or the disk is read-only.</source>
        <translation>Rien ne peut être créé dans %1 : vous n&apos;avez pas le droit d&apos;y écrire, ou le disque est en lecture seule.</translation>
    </message>
    <message>
        <location line="+139"/>
        <source>Cannot create the profile folder %1</source>
        <translation>Impossible de créer le dossier du profil %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Your choice of optional mods cannot be kept: %1.</source>
        <translation>Votre choix de mods facultatifs ne peut pas être enregistré : %1.</translation>
    </message>
</context>
<context>
    <name>SiteDocumentChain</name>
    <message>
        <location filename="../src/core/SiteDocumentChain.cpp" line="-204"/>
        <source>The sync site has no manifest, but this program only accepts a profile signed by the server owner. Ask the server owner to publish the site signed.</source>
        <translation>Le site de synchronisation n’a pas de manifeste, mais ce programme n’accepte qu’un profil signé par le propriétaire du serveur. Demandez au propriétaire du serveur de publier le site signé.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The sync site served this install a manifest before (number %1) but now has none, so nothing it sends could be checked; this program refuses it. Someone between you and the server may have removed the manifest. Ask the server owner.</source>
        <translation>Le site de synchronisation a déjà fourni un manifeste à cette installation (numéro %1) mais n’en a plus, donc rien de ce qu’il envoie ne pourrait être vérifié ; ce programme le refuse. Quelqu’un entre vous et le serveur a peut-être retiré le manifeste. Demandez au propriétaire du serveur.</translation>
    </message>
    <message>
        <location line="+120"/>
        <source>The sync site does not serve its pack document (&quot;pack&quot;), which its manifest names. Tell the server owner: the web server may not be set up to serve it.</source>
        <translation>Le site de synchronisation ne sert pas la description de son pack (&quot;pack&quot;), que son manifeste nomme. Prévenez le propriétaire du serveur : le serveur web n&apos;est peut-être pas configuré pour la servir.</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>The sync site&apos;s pack document belongs to another publish than its manifest. The server owner may be publishing right now; try again in a few minutes.</source>
        <translation>La description du pack du site de synchronisation appartient à une autre publication que son manifeste. Le propriétaire du serveur est peut-être en train de publier ; réessayez dans quelques minutes.</translation>
    </message>
</context>
<context>
    <name>SiteRecord</name>
    <message>
        <location filename="../src/core/SiteRecord.cpp" line="+132"/>
        <source>Could not read the sync site&apos;s profile number from %1: %2.</source>
        <translation>Impossible de lire le numéro de profil du site de synchronisation depuis %1 : %2.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Could not record the sync site&apos;s profile number in %1: %2.</source>
        <translation>Impossible d&apos;enregistrer le numéro de profil du site de synchronisation dans %1 : %2.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>this program&apos;s public key is not a minisign public key</source>
        <translation>la clé publique de ce programme n&apos;est pas une clé publique minisign</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>the profile folder could not be synced to disk</source>
        <translation>le dossier du profil n&apos;a pas pu être écrit sur le disque</translation>
    </message>
</context>
<context>
    <name>SyncPage</name>
    <message>
        <location filename="../src/wizard/SyncPage.cpp" line="+17"/>
        <source>Syncing...</source>
        <translation>Synchronisation...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Corvane is downloading the server&apos;s mods and files. Keep this window open until it is done.</source>
        <translation>Corvane télécharge les mods et les fichiers du serveur. Gardez cette fenêtre ouverte jusqu&apos;à la fin.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Sync progress</source>
        <translation>Progression de la synchronisation</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Sync Finished</source>
        <translation>Synchronisation terminée</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All files are in place. Click %1 to finish.</source>
        <translation>Tous les fichiers sont en place. Cliquez sur %1 pour terminer.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
</context>
<context>
    <name>SyncProgress</name>
    <message numerus="yes">
        <location filename="../src/core/SyncProgress.cpp" line="+18"/>
        <source>%1 of %n files - %2 of %3</source>
        <translation>
            <numerusform>%1 sur %n fichier - %2 sur %3</numerusform>
            <numerusform>%1 sur %n fichiers - %2 sur %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%1 of %n files - %2</source>
        <translation>
            <numerusform>%1 sur %n fichier - %2</numerusform>
            <numerusform>%1 sur %n fichiers - %2</numerusform>
        </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Installing the mod loader...</source>
        <translation>Installation du chargeur de mods...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Downloading %1</source>
        <translation>Téléchargement de %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync server is busy; asking again in %1 s</source>
        <translation>Le serveur de synchronisation est occupé ; nouvelle tentative dans %1 s</translation>
    </message>
</context>
<context>
    <name>TransferBatch</name>
    <message>
        <location filename="../src/core/TransferBatch.cpp" line="+78"/>
        <source>The folder %1 could not be synced to disk: %2.</source>
        <translation>Le dossier %1 n&apos;a pas pu être écrit sur le disque : %2.</translation>
    </message>
</context>
<context>
    <name>TransferQueue</name>
    <message>
        <location filename="../src/core/TransferQueue.cpp" line="+26"/>
        <source>1 second</source>
        <translation>1 seconde</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 seconds</source>
        <translation>%1 secondes</translation>
    </message>
    <message>
        <location filename="../src/core/BatchCommitter.cpp" line="+31"/>
        <source>the disk is full</source>
        <translation>le disque est plein</translation>
    </message>
    <message>
        <location filename="../src/core/TransferQueue.cpp" line="+115"/>
        <source>that is not a plain file name</source>
        <translation>ce n&apos;est pas un simple nom de fichier</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the folder does not exist</source>
        <translation>le dossier n&apos;existe pas</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>a folder of that name is in its place</source>
        <translation>un dossier de ce nom se trouve à sa place</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Can&apos;t write %1 in %2: %3.</source>
        <translation>Impossible d&apos;écrire %1 dans %2 : %3.</translation>
    </message>
    <message>
        <location line="+198"/>
        <source>a link of that name is in its place and could not be removed (%1)</source>
        <translation>un lien de ce nom se trouve à sa place et n&apos;a pas pu être retiré (%1)</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+69"/>
        <location line="+125"/>
        <source>the file could not be written (%1)</source>
        <translation>le fichier n&apos;a pas pu être écrit (%1)</translation>
    </message>
    <message>
        <location line="-74"/>
        <source>the sync server sent another part of it than was asked for</source>
        <translation>le serveur de synchronisation a envoyé une autre partie du fichier que celle demandée</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>it is larger than %1 MB</source>
        <translation>il fait plus de %1 Mo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it is larger than %1 KB</source>
        <translation>il fait plus de %1 Ko</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the sync server sent more than the %1 bytes that the site announces</source>
        <translation>le serveur de synchronisation a envoyé plus que les %1 octets annoncés par le site</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>the sync server sent fewer than %1 bytes in %2</source>
        <translation>le serveur de synchronisation a envoyé moins de %1 octets en %2</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>no data arrived from the sync server for %1</source>
        <translation>aucune donnée n&apos;est arrivée du serveur de synchronisation pendant %1</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>the sync server redirected it to another server (%1), which is not followed</source>
        <translation>le serveur de synchronisation l&apos;a redirigé vers un autre serveur (%1), ce qui n&apos;est pas suivi</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the sync server redirected too many times</source>
        <translation>le serveur de synchronisation a redirigé trop de fois</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>the sync server sent it compressed (%1), which is not accepted</source>
        <translation>le serveur de synchronisation l&apos;a envoyé compressé (%1), ce qui n&apos;est pas accepté</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the sync server closed the connection before the file was complete</source>
        <translation>le serveur de synchronisation a fermé la connexion avant la fin du fichier</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>it has %1 bytes, not the %2 that the site announces</source>
        <translation>il fait %1 octets, et non les %2 annoncés par le site</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>its pieces did not add up to the published file</source>
        <translation>ses morceaux ne reconstituent pas le fichier publié</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its contents differ from what the server owner published (SHA-256 mismatch)</source>
        <translation>son contenu diffère de ce que le propriétaire du serveur a publié (SHA-256 différent)</translation>
    </message>
    <message>
        <location filename="../src/core/BatchCommitter.cpp" line="+53"/>
        <source>the file could not be saved (%1)</source>
        <translation>le fichier n&apos;a pas pu être enregistré (%1)</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/core/TransferQueue.cpp" line="+176"/>
        <source>Could not download &quot;%1&quot; after %n tries: %2.</source>
        <translation>
            <numerusform>Impossible de télécharger « %1 » après %n essai : %2.</numerusform>
            <numerusform>Impossible de télécharger « %1 » après %n essais : %2.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Could not download &quot;%1&quot;: %2.</source>
        <translation>Impossible de télécharger « %1 » : %2.</translation>
    </message>
</context>
<context>
    <name>WelcomePage</name>
    <message>
        <location filename="../src/wizard/WelcomePage.cpp" line="+11"/>
        <source>Welcome to Corvane!</source>
        <translation>Bienvenue dans Corvane !</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Create &gt;</source>
        <translation>Créer &gt;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Corvane is a platform distributed by your server owner to streamline the installation and updating of mods. &lt;br&gt;&lt;br&gt;&lt;b&gt;Having trouble connecting to the Minecraft server?&lt;/b&gt; Try re-running Corvane.</source>
        <translation>Corvane est une plateforme fournie par le propriétaire de votre serveur pour simplifier l&apos;installation et la mise à jour des mods. &lt;br&gt;&lt;br&gt;&lt;b&gt;Vous n&apos;arrivez pas à vous connecter au serveur Minecraft ?&lt;/b&gt; Relancez Corvane.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <location filename="../src/main.cpp" line="+88"/>
        <source>Downloading Corvane %1...</source>
        <translation>Téléchargement de Corvane %1...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Updating Corvane</source>
        <translation>Mise à jour de Corvane</translation>
    </message>
    <message>
        <location line="+72"/>
        <source>Error Fetching Sync Metadata</source>
        <translation>Erreur lors de la récupération des métadonnées de synchronisation</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>Update Interrupted</source>
        <translation>Mise à jour interrompue</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>An update of Corvane was interrupted and could not be finished, so Corvane&apos;s files are incomplete. Please install Corvane again.</source>
        <translation>Une mise à jour de Corvane a été interrompue et n&apos;a pas pu être terminée : les fichiers de Corvane sont incomplets. Veuillez réinstaller Corvane.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Invalid Launcher</source>
        <translation>Launcher invalide</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Could not find official Minecraft Launcher! Please install and use it.</source>
        <translation>Le Minecraft Launcher officiel est introuvable ! Veuillez l&apos;installer et l&apos;utiliser.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Corvane looked for the launcher&apos;s folder at %1. Install the Minecraft Launcher, start it once, then run Corvane again.</source>
        <translation>Corvane a cherché le dossier du launcher dans %1. Installez le Minecraft Launcher, lancez-le une fois, puis relancez Corvane.</translation>
    </message>
    <message>
        <location line="-185"/>
        <source>No Java</source>
        <translation>Pas de Java</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No Java was found on your system, install at least Java 21.</source>
        <translation>Aucun Java n&apos;a été trouvé sur votre système ; installez au moins Java 21.</translation>
    </message>
</context>
</TS>
