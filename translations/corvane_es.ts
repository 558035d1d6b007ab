<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>ExistingInstancePage</name>
    <message>
        <location filename="../src/wizard/ExistingInstancePage.cpp" line="+39"/>
        <source>Existing Instance Found!</source>
        <translation>¡Instalación existente encontrada!</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Update &gt;</source>
        <translation>Actualizar &gt;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>It seems you already have an instance of Corvane installed! If you wish to update, continue to the next page.&lt;br&gt;&lt;br&gt;If you want to &lt;b&gt;add custom mods&lt;/b&gt; that are excluded from syncing, browse the profile using the button below and add a &apos;!&apos; to the start of the file names of custom mods (e.g. !test.jar).</source>
        <translation>¡Parece que ya tienes Corvane instalado! Si quieres actualizar, continúa a la página siguiente.&lt;br&gt;&lt;br&gt;Si quieres &lt;b&gt;añadir mods propios&lt;/b&gt; que queden fuera de la sincronización, abre el perfil con el botón de abajo y añade un «!» al principio del nombre de archivo de tus mods (p. ej. !test.jar).</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Instance Tools</source>
        <translation>Herramientas de la instalación</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+60"/>
        <source>Remove</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <location line="-57"/>
        <source>Asks first, then moves the profile folder to the trash and removes the installation from the Minecraft Launcher.</source>
        <translation>Primero pide confirmación; después mueve la carpeta del perfil a la papelera y quita la instalación del Minecraft Launcher.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Browse...</source>
        <translation>Examinar...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Opens the profile folder, where your own mods go.</source>
        <translation>Abre la carpeta del perfil, donde van tus propios mods.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Choose optional mods...</source>
        <translation>Elegir mods opcionales...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Shows the mods your server owner lets you leave out, to choose which are installed.</source>
        <translation>Muestra los mods que el dueño del servidor te permite omitir, para elegir cuáles se instalan.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Remove Corvane Profile</source>
        <translation>Eliminar el perfil de Corvane</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Are you sure you want to remove the current profile?</source>
        <translation>¿Seguro que quieres eliminar el perfil actual?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This will remove all client data including binds, map data and video settings!

What goes:
- the profile folder %1, files in it: %2, of them your own &quot;!&quot; files: %3
- the &quot;%4&quot; installation in the Minecraft Launcher

The folder is moved to the trash, from where you can restore it. Where the system has no trash for it, it is deleted.</source>
        <translation>¡Se eliminarán todos los datos del juego, incluidos los controles, los datos de mapas y los ajustes de vídeo!

Qué se elimina:
- la carpeta del perfil %1, archivos que contiene: %2, de ellos tus propios archivos «!»: %3
- la instalación «%4» del Minecraft Launcher

La carpeta se mueve a la papelera, desde donde puedes restaurarla. Si el sistema no tiene papelera para ella, se borra.</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>The profile folder %1 was moved to the trash; you can restore it from there.</source>
        <translation>La carpeta del perfil %1 se movió a la papelera; puedes restaurarla desde allí.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The profile folder %1 was deleted: the system has no trash for it.</source>
        <translation>La carpeta del perfil %1 se borró: el sistema no tiene papelera para ella.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Some files in %1 could not be deleted.</source>
        <translation>Algunos archivos de %1 no se pudieron borrar.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The folder could not be moved to the trash either. Close the game and every window that shows the folder, then try again.</source>
        <translation>Tampoco se pudo mover la carpeta a la papelera. Cierra el juego y todas las ventanas que muestren la carpeta y vuelve a intentarlo.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The &quot;%1&quot; installation was removed from the Minecraft Launcher.</source>
        <translation>La instalación «%1» se quitó del Minecraft Launcher.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The Minecraft Launcher had no &quot;%1&quot; installation to remove.</source>
        <translation>El Minecraft Launcher no tenía ninguna instalación «%1» que quitar.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The launcher profile entry could not be removed: %1</source>
        <translation>No se pudo quitar la entrada del perfil del launcher: %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Removed Profile</source>
        <translation>Perfil eliminado</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Finished removing profile.</source>
        <translation>El perfil se ha eliminado.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Profile Not Fully Removed</source>
        <translation>El perfil no se eliminó por completo</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <location filename="../src/site/FileList.cpp" line="+218"/>
        <source>The sync site&apos;s file list is not signed (no files.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation>La lista de archivos del sitio de sincronización no está firmada (falta files.minisig), pero este programa solo acepta un perfil firmado por el dueño del servidor.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s file list is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation>La firma de la lista de archivos del sitio de sincronización no es válida: %1. Puede que el sitio haya sido manipulado; consulta al dueño del servidor.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The sync site&apos;s file list is malformed: %1 (line %2).</source>
        <translation>La lista de archivos del sitio de sincronización está mal formada: %1 (línea %2).</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync site&apos;s file list is for another manifest than the one it served. The site may be in the middle of an update; try again in a few minutes.</source>
        <translation>La lista de archivos del sitio de sincronización corresponde a otro manifiesto distinto del que sirvió. Puede que el sitio se esté actualizando; vuelve a intentarlo en unos minutos.</translation>
    </message>
</context>
<context>
    <name>FileSyncer</name>
    <message>
        <location filename="../src/core/FileSyncer.cpp" line="+75"/>
        <source>Could not delete the old mod %1: %2.</source>
        <translation>No se pudo borrar el mod antiguo %1: %2.</translation>
    </message>
</context>
<context>
    <name>FinishingUpPage</name>
    <message>
        <location filename="../src/wizard/FinishingUpPage.cpp" line="+11"/>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Sync has finished! To play:

1. Open the Minecraft Launcher.
2. In the list of installations beside the Play button, choose &quot;%1&quot;.
3. Press Play.

The Installations tab of the launcher lists &quot;%1&quot; too.</source>
        <translation>¡La sincronización ha terminado! Para jugar:

1. Abre el Minecraft Launcher.
2. En la lista de instalaciones junto al botón Jugar, elige «%1».
3. Pulsa Jugar.

La pestaña Instalaciones del launcher también muestra «%1».</translation>
    </message>
</context>
<context>
    <name>FirstPage</name>
    <message>
        <location filename="../src/wizard/FirstPage.cpp" line="+17"/>
        <source>Preparation status</source>
        <translation>Estado de la preparación</translation>
    </message>
</context>
<context>
    <name>HttpTransport</name>
    <message>
        <location filename="../src/net/HttpTransport.cpp" line="+42"/>
        <source>1 second</source>
        <translation>1 segundo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 seconds</source>
        <translation>%1 segundos</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the server&apos;s answer could not be read as HTTP</source>
        <translation>la respuesta del servidor no se pudo leer como HTTP</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the server&apos;s answer has headers too long to be read</source>
        <translation>la respuesta del servidor tiene cabeceras demasiado largas para leerlas</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the proxy %1 asks for a user name and password that this computer&apos;s proxy setting does not give (or gives wrongly)</source>
        <translation>el proxy %1 pide un nombre de usuario y una contraseña que la configuración de proxy de este equipo no da (o da mal)</translation>
    </message>
    <message>
        <location line="+313"/>
        <source>the proxy %1 would not connect this computer to the sync server (it answered %2)</source>
        <translation>el proxy %1 no quiso conectar este equipo con el servidor de sincronización (respondió %2)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>this build of the program cannot make secure (https) connections</source>
        <translation>esta versión del programa no puede establecer conexiones seguras (https)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the proxy %1 that this computer&apos;s settings name could not be found</source>
        <translation>no se encontró el proxy %1 que indica la configuración de este equipo</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the proxy %1 that this computer&apos;s settings name refused the connection (is it running?)</source>
        <translation>el proxy %1 que indica la configuración de este equipo rechazó la conexión (¿está en marcha?)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>no connection to the proxy %1 could be made within %2</source>
        <translation>no se pudo conectar con el proxy %1 en %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>no connection to the sync server at %1 could be made within %2 (is the address right, and can this computer reach it?)</source>
        <translation>no se pudo conectar con el servidor de sincronización %1 en %2 (¿es correcta la dirección y puede este equipo llegar a él?)</translation>
    </message>
    <message>
        <location line="+205"/>
        <source>it did not arrive within %1</source>
        <translation>no llegó en %1</translation>
    </message>
</context>
<context>
    <name>Initialise</name>
    <message>
        <location filename="../src/core/SiteDocumentChain.cpp" line="+28"/>
        <source>Network error occurred and failed to fetch metadata

%1.

Corvane asked the sync server for %2, its list of mods.</source>
        <translation>Se produjo un error de red y no se pudieron obtener los metadatos

%1.

Corvane pidió al servidor de sincronización %2, su lista de mods.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync server&apos;s list of mods (%1) cannot be used: %2.</source>
        <translation>La lista de mods del servidor de sincronización (%1) no se puede usar: %2.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Malformed metadata

%1</source>
        <translation>Metadatos mal formados

%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Malformed metadata

%1

Refused line: %2</source>
        <translation>Metadatos mal formados

%1

Línea rechazada: %2</translation>
    </message>
    <message>
        <location line="+264"/>
        <source>Network error occurred and failed to fetch metadata

%1 (the site&apos;s &quot;%2&quot;).

Corvane asked the sync server for %3.</source>
        <translation>Se produjo un error de red y no se pudieron obtener los metadatos

%1 (el archivo «%2» del sitio).

Corvane pidió al servidor de sincronización %3.</translation>
    </message>
</context>
<context>
    <name>InstallRecord</name>
    <message>
        <location filename="../src/core/InstallRecord.cpp" line="+74"/>
        <source>it has fewer than five fields</source>
        <translation>tiene menos de cinco campos</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the SHA-256 is not 64 lower-case hex digits</source>
        <translation>el SHA-256 no son 64 dígitos hexadecimales en minúscula</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the size or the modification time is not a number</source>
        <translation>el tamaño o la fecha de modificación no es un número</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the file id is neither &quot;-&quot; nor two numbers</source>
        <translation>el identificador de archivo no es «-» ni dos números</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the path is not valid UTF-8</source>
        <translation>la ruta no es UTF-8 válido</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the path %1 is no file the program installs: %2</source>
        <translation>la ruta %1 no es un archivo que instale el programa: %2</translation>
    </message>
    <message>
        <location line="+85"/>
        <source>it is larger than %1 MB</source>
        <translation>ocupa más de %1 MB</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its last line is cut short</source>
        <translation>su última línea está cortada</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>its first line is not &quot;%1&quot;</source>
        <translation>su primera línea no es «%1»</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the path %1 is there twice</source>
        <translation>la ruta %1 aparece dos veces</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>line %1: %2</source>
        <translation>línea %1: %2</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Could not write the record of installed files %1: %2.</source>
        <translation>No se pudo escribir el registro de archivos instalados %1: %2.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the profile folder could not be synced to disk</source>
        <translation>la carpeta del perfil no se pudo escribir en el disco</translation>
    </message>
</context>
<context>
    <name>LauncherProfiles</name>
    <message>
        <location filename="../src/core/LauncherProfiles.cpp" line="+52"/>
        <source>%1 could not be written (%2); it is left as it was.</source>
        <translation>%1 no se pudo escribir (%2); se deja como estaba.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Corvane&apos;s change would not leave %1 a file the launcher can read, so it is left as it was.</source>
        <translation>Con el cambio de Corvane, el launcher ya no podría leer %1, así que se deja como estaba.</translation>
    </message>
    <message>
        <location line="+339"/>
        <source>%1 does not exist</source>
        <translation>%1 no existe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Corvane looked for it in %1. Start the Minecraft Launcher once, so that it writes the file, then run Corvane again.</source>
        <translation>Corvane lo buscó en %1. Abre una vez el Minecraft Launcher para que cree el archivo y vuelve a ejecutar Corvane.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 could not be read: %2.</source>
        <translation>%1 no se pudo leer: %2.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Corrupt %1</source>
        <translation>%1 está dañado</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 is not the launcher&apos;s list of installations as Corvane knows it (JSON text with a &quot;profiles&quot; object), so Corvane changes nothing in it.</source>
        <translation>%1 no es la lista de instalaciones del launcher tal como Corvane la conoce (texto JSON con un objeto «profiles»), así que Corvane no cambia nada en él.</translation>
    </message>
    <message>
        <location line="+15"/>
        <location line="+48"/>
        <location line="+19"/>
        <source>Cannot write to %1</source>
        <translation>No se puede escribir en %1</translation>
    </message>
    <message>
        <location line="-33"/>
        <source>Cannot read %1</source>
        <translation>No se puede leer %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Insufficient read permissions to add profile to %1</source>
        <translation>Permisos de lectura insuficientes para añadir el perfil a %1</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Insufficient read permissions to remove profile from %1</source>
        <translation>Permisos de lectura insuficientes para quitar el perfil de %1</translation>
    </message>
</context>
<context>
    <name>LoaderInstaller</name>
    <message>
        <location filename="../src/core/LoaderInstaller.cpp" line="+129"/>
        <source>Cannot find loader.jar</source>
        <translation>No se encuentra loader.jar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The mod loader&apos;s installer should be at %1, but it is not there.</source>
        <translation>El instalador del cargador de mods debería estar en %1, pero no está ahí.</translation>
    </message>
    <message numerus="yes">
        <location line="+35"/>
        <source>%n minutes</source>
        <translation>
            <numerusform>%n minuto</numerusform>
            <numerusform>%n minutos</numerusform>
        </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 seconds</source>
        <translation>%1 segundos</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The loader installer stopped responding: it wrote nothing for %1, so it was stopped.</source>
        <translation>El instalador del cargador dejó de responder: no escribió nada durante %1, así que se detuvo.</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>The loader installer crashed.</source>
        <translation>El instalador del cargador se cerró inesperadamente.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The loader installer failed with exit code %1.</source>
        <translation>El instalador del cargador falló con el código de salida %1.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Java could not be started to install the loader: %1.

Corvane tried the java at %2.</source>
        <translation>No se pudo iniciar Java para instalar el cargador: %1.

Corvane intentó usar el Java de %2.</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Its last output:</source>
        <translation>Su última salida:</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>The loader installer finished, but it did not make the game version %1 that this profile starts, nor any other. Tell your server owner: the site&apos;s loader id does not match what its installer installs.</source>
        <translation>El instalador del cargador terminó, pero no creó la versión del juego %1 que inicia este perfil, ni ninguna otra. Avisa al dueño del servidor: el identificador del cargador del sitio no coincide con lo que instala su instalador.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The loader installer finished, but it made the game version %2, not %1 that this profile starts. Tell your server owner: the site&apos;s loader id does not match what its installer installs.</source>
        <translation>El instalador del cargador terminó, pero creó la versión del juego %2, no %1, que es la que inicia este perfil. Avisa al dueño del servidor: el identificador del cargador del sitio no coincide con lo que instala su instalador.</translation>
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
        <translation>Contactando con el servidor de sincronización %1...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Checking the files already installed...</source>
        <translation>Comprobando los archivos ya instalados...</translation>
    </message>
</context>
<context>
    <name>Manifest</name>
    <message>
        <location filename="../src/site/Manifest.cpp" line="+184"/>
        <source>The sync site&apos;s manifest is not signed (no manifest.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation>El manifiesto del sitio de sincronización no está firmado (falta manifest.minisig), pero este programa solo acepta un perfil firmado por el dueño del servidor.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s manifest is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation>La firma del manifiesto del sitio de sincronización no es válida: %1. Puede que el sitio haya sido manipulado; consulta al dueño del servidor.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The sync site&apos;s manifest is malformed: %1 (line %2).</source>
        <translation>El manifiesto del sitio de sincronización está mal formado: %1 (línea %2).</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site&apos;s manifest is for another meta than the one it served. The site may be in the middle of an update; try again in a few minutes.</source>
        <translation>El manifiesto del sitio de sincronización corresponde a otro meta distinto del que sirvió. Puede que el sitio se esté actualizando; vuelve a intentarlo en unos minutos.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site offers an older profile (number %1) than one this program accepted before (number %2); it refuses to go back.</source>
        <translation>El sitio de sincronización ofrece un perfil más antiguo (número %1) que uno que este programa ya aceptó (número %2); se niega a volver atrás.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The sync site&apos;s meta is malformed: %1 (line %2).</source>
        <translation>El meta del sitio de sincronización está mal formado: %1 (línea %2).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The sync site&apos;s manifest does not list the loader installer.</source>
        <translation>El manifiesto del sitio de sincronización no incluye el instalador del cargador.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site&apos;s manifest does not list the mod %1 that its meta names.</source>
        <translation>El manifiesto del sitio de sincronización no incluye el mod %1 que nombra su meta.</translation>
    </message>
</context>
<context>
    <name>NetworkErrors</name>
    <message>
        <location filename="../src/net/NetworkErrors.cpp" line="+106"/>
        <source>the sync server answered %1</source>
        <translation>el servidor de sincronización respondió %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the sync server answered %1 %2</source>
        <translation>el servidor de sincronización respondió %1 %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the sync server refused the connection (is it running?)</source>
        <translation>el servidor de sincronización rechazó la conexión (¿está en marcha?)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the sync server&apos;s host &quot;%1&quot; could not be found</source>
        <translation>no se encontró el host «%1» del servidor de sincronización</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the sync server closed the connection before the file was complete</source>
        <translation>el servidor de sincronización cerró la conexión antes de que el archivo estuviera completo</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the sync server&apos;s certificate could not be verified, so the connection is not safe (%1)</source>
        <translation>no se pudo verificar el certificado del servidor de sincronización, así que la conexión no es segura (%1)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>the sync server redirected too many times</source>
        <translation>el servidor de sincronización redirigió demasiadas veces</translation>
    </message>
</context>
<context>
    <name>OptionalModsPage</name>
    <message>
        <location filename="../src/wizard/OptionalModsPage.cpp" line="+17"/>
        <source>Optional Mods</source>
        <translation>Mods opcionales</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Your server owner lets you leave out these mods. Ticked mods are installed; a mod you untick is not downloaded, and removed if it was installed. You can change this on every later run.</source>
        <translation>El dueño del servidor te permite omitir estos mods. Los mods marcados se instalan; un mod desmarcado no se descarga y se elimina si estaba instalado. Puedes cambiarlo en cada ejecución posterior.</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Update &gt;</source>
        <translation>Actualizar &gt;</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Create &gt;</source>
        <translation>Crear &gt;</translation>
    </message>
</context>
<context>
    <name>PackDocument</name>
    <message>
        <location filename="../src/site/PackDocument.cpp" line="+250"/>
        <source>The sync site&apos;s pack document is not signed (no pack.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation>La descripción del pack del sitio de sincronización no está firmada (falta pack.minisig), pero este programa solo acepta un perfil firmado por el dueño del servidor.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s pack document is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation>La firma de la descripción del pack del sitio de sincronización no es válida: %1. Puede que el sitio haya sido manipulado; consulta al dueño del servidor.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync site&apos;s pack document is malformed: %1 (line %2).</source>
        <translation>La descripción del pack del sitio de sincronización está mal formada: %1 (línea %2).</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync site&apos;s pack document belongs to another publish than its manifest. The server owner may be publishing right now; try again in a few minutes.</source>
        <translation>La descripción del pack del sitio de sincronización pertenece a otra publicación distinta de su manifiesto. Puede que el dueño del servidor esté publicando ahora mismo; vuelve a intentarlo en unos minutos.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The sync site&apos;s pack document names %1, which is neither a mod nor a file of the profile. Tell the server owner.</source>
        <translation>La descripción del pack del sitio de sincronización nombra %1, que no es ni un mod ni un archivo del perfil. Avisa al dueño del servidor.</translation>
    </message>
</context>
<context>
    <name>PageFlow</name>
    <message>
        <location filename="../src/wizard/PageFlow.cpp" line="+58"/>
        <source>The log of this run is in %1</source>
        <translation>El registro de esta ejecución está en %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Sync Error</source>
        <translation>Error de sincronización</translation>
    </message>
</context>
<context>
    <name>PartFile</name>
    <message>
        <location filename="../src/core/PartFile.cpp" line="+47"/>
        <source>no unused temporary name was found</source>
        <translation>no se encontró ningún nombre temporal libre</translation>
    </message>
</context>
<context>
    <name>ProfileFileSyncer</name>
    <message>
        <location filename="../src/core/ProfileFileSyncer.cpp" line="+41"/>
        <source>Cannot install %1: %2.</source>
        <translation>No se puede instalar %1: %2.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the folder %1 could not be created</source>
        <translation>no se pudo crear la carpeta %1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>a folder of that name is in its place</source>
        <translation>hay una carpeta con ese nombre en su lugar</translation>
    </message>
</context>
<context>
    <name>ProfileFiles</name>
    <message>
        <location filename="../src/core/ProfileFiles.cpp" line="+227"/>
        <source>the folder %1 is a link, and nothing is written or deleted through a link</source>
        <translation>la carpeta %1 es un enlace, y a través de un enlace no se escribe ni se borra nada</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 is a file, not a folder</source>
        <translation>%1 es un archivo, no una carpeta</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Cannot install %1: the folder %2 on your disk is a link, and nothing is written through a link. Put a real folder in its place and sync again.</source>
        <translation>No se puede instalar %1: la carpeta %2 de tu disco es un enlace, y nada se escribe a través de un enlace. Pon una carpeta real en su lugar y sincroniza de nuevo.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Cannot install %1: your own file %2 is where a folder of that name must go. Move the file elsewhere and sync again.</source>
        <translation>No se puede instalar %1: tu propio archivo %2 está donde debe ir una carpeta con ese nombre. Mueve el archivo a otro lugar y sincroniza de nuevo.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Cannot install %1: the folder %2 on your disk holds files of your own. Move it elsewhere and sync again.</source>
        <translation>No se puede instalar %1: la carpeta %2 de tu disco contiene archivos tuyos. Muévela a otro lugar y sincroniza de nuevo.</translation>
    </message>
</context>
<context>
    <name>ProfileSyncAction</name>
    <message>
        <location filename="../src/core/ProfileSyncAction.cpp" line="+31"/>
        <source>%1 is in the way: it is a file, not a folder.</source>
        <translation>%1 estorba: es un archivo, no una carpeta.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Nothing can be created in %1: you may not write there, or the disk is read-only.</source>
        <translation>No se puede crear nada en %1: no tienes permiso para escribir ahí o el disco es de solo lectura.</translation>
    </message>
    <message>
        <location line="+139"/>
        <source>Cannot create the profile folder %1</source>
        <translation>No se puede crear la carpeta del perfil %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Your choice of optional mods cannot be kept: %1.</source>
        <translation>No se puede guardar tu elección de mods opcionales: %1.</translation>
    </message>
</context>
<context>
    <name>SiteDocumentChain</name>
    <message>
        <location filename="../src/core/SiteDocumentChain.cpp" line="-204"/>
        <source>The sync site has no manifest, but this program only accepts a profile signed by the server owner. Ask the server owner to publish the site signed.</source>
        <translation>El sitio de sincronización no tiene manifiesto, pero este programa solo acepta un perfil firmado por el dueño del servidor. Pide al dueño del servidor que publique el sitio firmado.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The sync site served this install a manifest before (number %1) but now has none, so nothing it sends could be checked; this program refuses it. Someone between you and the server may have removed the manifest. Ask the server owner.</source>
        <translation>El sitio de sincronización ya entregó un manifiesto a esta instalación (número %1) pero ahora no tiene ninguno, así que nada de lo que envía podría comprobarse; este programa lo rechaza. Puede que alguien entre tú y el servidor haya quitado el manifiesto. Pregunta al dueño del servidor.</translation>
    </message>
    <message>
        <location line="+120"/>
        <source>The sync site does not serve its pack document (&quot;pack&quot;), which its manifest names. Tell the server owner: the web server may not be set up to serve it.</source>
        <translation>El sitio de sincronización no sirve la descripción de su pack (&quot;pack&quot;), que su manifiesto nombra. Avisa al dueño del servidor: puede que el servidor web no esté configurado para servirla.</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>The sync site&apos;s pack document belongs to another publish than its manifest. The server owner may be publishing right now; try again in a few minutes.</source>
        <translation>La descripción del pack del sitio de sincronización pertenece a otra publicación distinta de su manifiesto. Puede que el dueño del servidor esté publicando ahora mismo; vuelve a intentarlo en unos minutos.</translation>
    </message>
</context>
<context>
    <name>SiteRecord</name>
    <message>
        <location filename="../src/core/SiteRecord.cpp" line="+132"/>
        <source>Could not read the sync site&apos;s profile number from %1: %2.</source>
        <translation>No se pudo leer el número de perfil del sitio de sincronización de %1: %2.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Could not record the sync site&apos;s profile number in %1: %2.</source>
        <translation>No se pudo guardar el número de perfil del sitio de sincronización en %1: %2.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>this program&apos;s public key is not a minisign public key</source>
        <translation>la clave pública de este programa no es una clave pública de minisign</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>the profile folder could not be synced to disk</source>
        <translation>la carpeta del perfil no se pudo escribir en el disco</translation>
    </message>
</context>
<context>
    <name>SyncPage</name>
    <message>
        <location filename="../src/wizard/SyncPage.cpp" line="+17"/>
        <source>Syncing...</source>
        <translation>Sincronizando...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Corvane is downloading the server&apos;s mods and files. Keep this window open until it is done.</source>
        <translation>Corvane está descargando los mods y archivos del servidor. Mantén esta ventana abierta hasta que termine.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Sync progress</source>
        <translation>Progreso de la sincronización</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Sync Finished</source>
        <translation>Sincronización terminada</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All files are in place. Click %1 to finish.</source>
        <translation>Todos los archivos están en su sitio. Haz clic en %1 para terminar.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
</context>
<context>
    <name>SyncProgress</name>
    <message numerus="yes">
        <location filename="../src/core/SyncProgress.cpp" line="+18"/>
        <source>%1 of %n files - %2 of %3</source>
        <translation>
            <numerusform>%1 de %n archivo - %2 de %3</numerusform>
            <numerusform>%1 de %n archivos - %2 de %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%1 of %n files - %2</source>
        <translation>
            <numerusform>%1 de %n archivo - %2</numerusform>
            <numerusform>%1 de %n archivos - %2</numerusform>
        </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Installing the mod loader...</source>
        <translation>Instalando el cargador de mods...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Downloading %1</source>
        <translation>Descargando %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync server is busy; asking again in %1 s</source>
        <translation>El servidor de sincronización está ocupado; se volverá a intentar en %1 s</translation>
    </message>
</context>
<context>
    <name>TransferBatch</name>
    <message>
        <location filename="../src/core/TransferBatch.cpp" line="+78"/>
        <source>The folder %1 could not be synced to disk: %2.</source>
        <translation>La carpeta %1 no se pudo escribir en el disco: %2.</translation>
    </message>
</context>
<context>
    <name>TransferQueue</name>
    <message>
        <location filename="../src/core/TransferQueue.cpp" line="+26"/>
        <source>1 second</source>
        <translation>1 segundo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 seconds</source>
        <translation>%1 segundos</translation>
    </message>
    <message>
        <location filename="../src/core/BatchCommitter.cpp" line="+31"/>
        <source>the disk is full</source>
        <translation>el disco está lleno</translation>
    </message>
    <message>
        <location filename="../src/core/TransferQueue.cpp" line="+115"/>
        <source>that is not a plain file name</source>
        <translation>no es un nombre de archivo simple</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the folder does not exist</source>
        <translation>la carpeta no existe</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>a folder of that name is in its place</source>
        <translation>hay una carpeta con ese nombre en su lugar</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Can&apos;t write %1 in %2: %3.</source>
        <translation>No se puede escribir %1 en %2: %3.</translation>
    </message>
    <message>
        <location line="+198"/>
        <source>a link of that name is in its place and could not be removed (%1)</source>
        <translation>hay un enlace con ese nombre en su lugar y no se pudo quitar (%1)</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+69"/>
        <location line="+125"/>
        <source>the file could not be written (%1)</source>
        <translation>no se pudo escribir el archivo (%1)</translation>
    </message>
    <message>
        <location line="-74"/>
        <source>the sync server sent another part of it than was asked for</source>
        <translation>el servidor de sincronización envió una parte del archivo distinta de la pedida</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>it is larger than %1 MB</source>
        <translation>ocupa más de %1 MB</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it is larger than %1 KB</source>
        <translation>ocupa más de %1 KB</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the sync server sent more than the %1 bytes that the site announces</source>
        <translation>el servidor de sincronización envió más de los %1 bytes que anuncia el sitio</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>the sync server sent fewer than %1 bytes in %2</source>
        <translation>el servidor de sincronización envió menos de %1 bytes en %2</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>no data arrived from the sync server for %1</source>
        <translation>no llegaron datos del servidor de sincronización durante %1</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>the sync server redirected it to another server (%1), which is not followed</source>
        <translation>el servidor de sincronización lo redirigió a otro servidor (%1), y eso no se sigue</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the sync server redirected too many times</source>
        <translation>el servidor de sincronización redirigió demasiadas veces</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>the sync server sent it compressed (%1), which is not accepted</source>
        <translation>el servidor de sincronización lo envió comprimido (%1), y eso no se acepta</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the sync server closed the connection before the file was complete</source>
        <translation>el servidor de sincronización cerró la conexión antes de que el archivo estuviera completo</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>it has %1 bytes, not the %2 that the site announces</source>
        <translation>tiene %1 bytes, no los %2 que anuncia el sitio</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>its pieces did not add up to the published file</source>
        <translation>sus partes no forman el archivo publicado</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its contents differ from what the server owner published (SHA-256 mismatch)</source>
        <translation>su contenido no coincide con lo que publicó el dueño del servidor (el SHA-256 no coincide)</translation>
    </message>
    <message>
        <location filename="../src/core/BatchCommitter.cpp" line="+53"/>
        <source>the file could not be saved (%1)</source>
        <translation>no se pudo guardar el archivo (%1)</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/core/TransferQueue.cpp" line="+176"/>
        <source>Could not download &quot;%1&quot; after %n tries: %2.</source>
        <translation>
            <numerusform>No se pudo descargar «%1» tras %n intento: %2.</numerusform>
            <numerusform>No se pudo descargar «%1» tras %n intentos: %2.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Could not download &quot;%1&quot;: %2.</source>
        <translation>No se pudo descargar «%1»: %2.</translation>
    </message>
</context>
<context>
    <name>WelcomePage</name>
    <message>
        <location filename="../src/wizard/WelcomePage.cpp" line="+11"/>
        <source>Welcome to Corvane!</source>
        <translation>¡Bienvenido a Corvane!</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Create &gt;</source>
        <translation>Crear &gt;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Corvane is a platform distributed by your server owner to streamline the installation and updating of mods. &lt;br&gt;&lt;br&gt;&lt;b&gt;Having trouble connecting to the Minecraft server?&lt;/b&gt; Try re-running Corvane.</source>
        <translation>Corvane es una plataforma que distribuye el dueño de tu servidor para facilitar la instalación y actualización de mods. &lt;br&gt;&lt;br&gt;&lt;b&gt;¿Problemas para conectarte al servidor de Minecraft?&lt;/b&gt; Vuelve a ejecutar Corvane.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <location filename="../src/main.cpp" line="+88"/>
        <source>Downloading Corvane %1...</source>
        <translation>Descargando Corvane %1...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Updating Corvane</source>
        <translation>Actualizando Corvane</translation>
    </message>
    <message>
        <location line="+72"/>
        <source>Error Fetching Sync Metadata</source>
        <translation>Error al obtener los metadatos de sincronización</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>Update Interrupted</source>
        <translation>Actualización interrumpida</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>An update of Corvane was interrupted and could not be finished, so Corvane&apos;s files are incomplete. Please install Corvane again.</source>
        <translation>Una actualización de Corvane se interrumpió y no se pudo terminar, así que los archivos de Corvane están incompletos. Vuelve a instalar Corvane.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Invalid Launcher</source>
        <translation>Launcher no válido</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Could not find official Minecraft Launcher! Please install and use it.</source>
        <translation>¡No se encontró el Minecraft Launcher oficial! Instálalo y úsalo.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Corvane looked for the launcher&apos;s folder at %1. Install the Minecraft Launcher, start it once, then run Corvane again.</source>
        <translation>Corvane buscó la carpeta del launcher en %1. Instala el Minecraft Launcher, ábrelo una vez y vuelve a ejecutar Corvane.</translation>
    </message>
    <message>
        <location line="-185"/>
        <source>No Java</source>
        <translation>Sin Java</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No Java was found on your system, install at least Java 21.</source>
        <translation>No se encontró Java en tu sistema; instala al menos Java 21.</translation>
    </message>
</context>
</TS>
