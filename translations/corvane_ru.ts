<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>ExistingInstancePage</name>
    <message>
        <location filename="../src/wizard/ExistingInstancePage.cpp" line="+39"/>
        <source>Existing Instance Found!</source>
        <translation>Найдена существующая установка!</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Update &gt;</source>
        <translation>Обновить &gt;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>It seems you already have an instance of Corvane installed! If you wish to update, continue to the next page.&lt;br&gt;&lt;br&gt;If you want to &lt;b&gt;add custom mods&lt;/b&gt; that are excluded from syncing, browse the profile using the button below and add a &apos;!&apos; to the start of the file names of custom mods (e.g. !test.jar).</source>
        <translation>Похоже, Corvane у вас уже установлен! Чтобы обновить его, перейдите на следующую страницу.&lt;br&gt;&lt;br&gt;Чтобы &lt;b&gt;добавить свои моды&lt;/b&gt;, которые не затрагивает синхронизация, откройте профиль кнопкой ниже и поставьте «!» в начало имени файла каждого своего мода (например, !test.jar).</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Instance Tools</source>
        <translation>Инструменты установки</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+60"/>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <location line="-57"/>
        <source>Asks first, then moves the profile folder to the trash and removes the installation from the Minecraft Launcher.</source>
        <translation>Сначала спрашивает подтверждение, затем перемещает папку профиля в корзину и удаляет установку из Minecraft Launcher.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Browse...</source>
        <translation>Обзор...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Opens the profile folder, where your own mods go.</source>
        <translation>Открывает папку профиля, куда кладутся ваши собственные моды.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Choose optional mods...</source>
        <translation>Выбрать необязательные моды...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Shows the mods your server owner lets you leave out, to choose which are installed.</source>
        <translation>Показывает моды, которые владелец сервера разрешает не устанавливать, чтобы выбрать, какие установить.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Remove Corvane Profile</source>
        <translation>Удаление профиля Corvane</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Are you sure you want to remove the current profile?</source>
        <translation>Вы уверены, что хотите удалить текущий профиль?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This will remove all client data including binds, map data and video settings!

What goes:
- the profile folder %1, files in it: %2, of them your own &quot;!&quot; files: %3
- the &quot;%4&quot; installation in the Minecraft Launcher

The folder is moved to the trash, from where you can restore it. Where the system has no trash for it, it is deleted.</source>
        <translation>Будут удалены все данные игры, включая назначения клавиш, данные карт и настройки графики!

Что удаляется:
- папка профиля %1, файлов в ней: %2, из них ваших собственных файлов «!»: %3
- установка «%4» в Minecraft Launcher

Папка перемещается в корзину, откуда её можно восстановить. Если у системы нет для неё корзины, папка удаляется.</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>The profile folder %1 was moved to the trash; you can restore it from there.</source>
        <translation>Папка профиля %1 перемещена в корзину; оттуда её можно восстановить.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The profile folder %1 was deleted: the system has no trash for it.</source>
        <translation>Папка профиля %1 удалена: у системы нет для неё корзины.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Some files in %1 could not be deleted.</source>
        <translation>Некоторые файлы в %1 не удалось удалить.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The folder could not be moved to the trash either. Close the game and every window that shows the folder, then try again.</source>
        <translation>Переместить папку в корзину тоже не удалось. Закройте игру и все окна, в которых открыта эта папка, и попробуйте снова.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The &quot;%1&quot; installation was removed from the Minecraft Launcher.</source>
        <translation>Установка «%1» удалена из Minecraft Launcher.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The Minecraft Launcher had no &quot;%1&quot; installation to remove.</source>
        <translation>В Minecraft Launcher не было установки «%1», удалять нечего.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The launcher profile entry could not be removed: %1</source>
        <translation>Не удалось удалить запись профиля лаунчера: %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Removed Profile</source>
        <translation>Профиль удалён</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Finished removing profile.</source>
        <translation>Профиль удалён.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Profile Not Fully Removed</source>
        <translation>Профиль удалён не полностью</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <location filename="../src/site/FileList.cpp" line="+218"/>
        <source>The sync site&apos;s file list is not signed (no files.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation>Список файлов сайта синхронизации не подписан (нет files.minisig), а эта программа принимает только профиль, подписанный владельцем сервера.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s file list is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation>Подпись списка файлов сайта синхронизации недействительна: %1. Возможно, сайт был подменён; обратитесь к владельцу сервера.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The sync site&apos;s file list is malformed: %1 (line %2).</source>
        <translation>Список файлов сайта синхронизации повреждён: %1 (строка %2).</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync site&apos;s file list is for another manifest than the one it served. The site may be in the middle of an update; try again in a few minutes.</source>
        <translation>Список файлов сайта синхронизации относится к другому манифесту, а не к тому, что сайт отдал. Возможно, сайт сейчас обновляется; попробуйте снова через несколько минут.</translation>
    </message>
</context>
<context>
    <name>FileSyncer</name>
    <message>
        <location filename="../src/core/FileSyncer.cpp" line="+75"/>
        <source>Could not delete the old mod %1: %2.</source>
        <translation>Не удалось удалить старый мод %1: %2.</translation>
    </message>
</context>
<context>
    <name>FinishingUpPage</name>
    <message>
        <location filename="../src/wizard/FinishingUpPage.cpp" line="+11"/>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Sync has finished! To play:

1. Open the Minecraft Launcher.
2. In the list of installations beside the Play button, choose &quot;%1&quot;.
3. Press Play.

The Installations tab of the launcher lists &quot;%1&quot; too.</source>
        <translation>Синхронизация завершена! Чтобы играть:

1. Откройте Minecraft Launcher.
2. В списке установок рядом с кнопкой «Играть» выберите «%1».
3. Нажмите «Играть».

На вкладке «Установки» лаунчера тоже есть «%1».</translation>
    </message>
</context>
<context>
    <name>FirstPage</name>
    <message>
        <location filename="../src/wizard/FirstPage.cpp" line="+17"/>
        <source>Preparation status</source>
        <translation>Состояние подготовки</translation>
    </message>
</context>
<context>
    <name>HttpTransport</name>
    <message>
        <location filename="../src/net/HttpTransport.cpp" line="+42"/>
        <source>1 second</source>
        <translation>1 с</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 seconds</source>
        <translation>%1 с</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the server&apos;s answer could not be read as HTTP</source>
        <translation>ответ сервера не удалось прочитать как HTTP</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the server&apos;s answer has headers too long to be read</source>
        <translation>в ответе сервера слишком длинные заголовки, их невозможно прочитать</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the proxy %1 asks for a user name and password that this computer&apos;s proxy setting does not give (or gives wrongly)</source>
        <translation>прокси %1 требует имя пользователя и пароль, которых нет в настройках прокси этого компьютера (или они неверны)</translation>
    </message>
    <message>
        <location line="+313"/>
        <source>the proxy %1 would not connect this computer to the sync server (it answered %2)</source>
        <translation>прокси %1 не соединил этот компьютер с сервером синхронизации (ответ: %2)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>this build of the program cannot make secure (https) connections</source>
        <translation>эта сборка программы не умеет устанавливать защищённые (https) соединения</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the proxy %1 that this computer&apos;s settings name could not be found</source>
        <translation>прокси %1, указанный в настройках этого компьютера, не найден</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the proxy %1 that this computer&apos;s settings name refused the connection (is it running?)</source>
        <translation>прокси %1, указанный в настройках этого компьютера, отклонил соединение (он запущен?)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>no connection to the proxy %1 could be made within %2</source>
        <translation>не удалось подключиться к прокси %1 за %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>no connection to the sync server at %1 could be made within %2 (is the address right, and can this computer reach it?)</source>
        <translation>не удалось подключиться к серверу синхронизации %1 за %2 (верен ли адрес и доступен ли он с этого компьютера?)</translation>
    </message>
    <message>
        <location line="+205"/>
        <source>it did not arrive within %1</source>
        <translation>он не был получен за %1</translation>
    </message>
</context>
<context>
    <name>Initialise</name>
    <message>
        <location filename="../src/core/SiteDocumentChain.cpp" line="+28"/>
        <source>Network error occurred and failed to fetch metadata

%1.

Corvane asked the sync server for %2, its list of mods.</source>
        <translation>Ошибка сети: не удалось получить метаданные

%1.

Corvane запросил у сервера синхронизации %2 — его список модов.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync server&apos;s list of mods (%1) cannot be used: %2.</source>
        <translation>Список модов сервера синхронизации (%1) нельзя использовать: %2.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Malformed metadata

%1</source>
        <translation>Повреждённые метаданные

%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Malformed metadata

%1

Refused line: %2</source>
        <translation>Повреждённые метаданные

%1

Отклонённая строка: %2</translation>
    </message>
    <message>
        <location line="+264"/>
        <source>Network error occurred and failed to fetch metadata

%1 (the site&apos;s &quot;%2&quot;).

Corvane asked the sync server for %3.</source>
        <translation>Ошибка сети: не удалось получить метаданные

%1 (файл сайта «%2»).

Corvane запросил у сервера синхронизации %3.</translation>
    </message>
</context>
<context>
    <name>InstallRecord</name>
    <message>
        <location filename="../src/core/InstallRecord.cpp" line="+74"/>
        <source>it has fewer than five fields</source>
        <translation>в нём меньше пяти полей</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the SHA-256 is not 64 lower-case hex digits</source>
        <translation>SHA-256 — не 64 шестнадцатеричные цифры в нижнем регистре</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the size or the modification time is not a number</source>
        <translation>размер или время изменения — не число</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the file id is neither &quot;-&quot; nor two numbers</source>
        <translation>идентификатор файла — не «-» и не два числа</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the path is not valid UTF-8</source>
        <translation>путь не является корректным UTF-8</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the path %1 is no file the program installs: %2</source>
        <translation>путь %1 — не файл, который устанавливает программа: %2</translation>
    </message>
    <message>
        <location line="+85"/>
        <source>it is larger than %1 MB</source>
        <translation>он больше %1 МБ</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its last line is cut short</source>
        <translation>его последняя строка обрезана</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>its first line is not &quot;%1&quot;</source>
        <translation>его первая строка — не «%1»</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the path %1 is there twice</source>
        <translation>путь %1 встречается дважды</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>line %1: %2</source>
        <translation>строка %1: %2</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Could not write the record of installed files %1: %2.</source>
        <translation>Не удалось записать список установленных файлов %1: %2.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the profile folder could not be synced to disk</source>
        <translation>папку профиля не удалось записать на диск</translation>
    </message>
</context>
<context>
    <name>LauncherProfiles</name>
    <message>
        <location filename="../src/core/LauncherProfiles.cpp" line="+52"/>
        <source>%1 could not be written (%2); it is left as it was.</source>
        <translation>Не удалось записать %1 (%2); файл оставлен как был.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Corvane&apos;s change would not leave %1 a file the launcher can read, so it is left as it was.</source>
        <translation>После изменения Corvane лаунчер не смог бы прочитать %1, поэтому файл оставлен как был.</translation>
    </message>
    <message>
        <location line="+339"/>
        <source>%1 does not exist</source>
        <translation>%1 не существует</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Corvane looked for it in %1. Start the Minecraft Launcher once, so that it writes the file, then run Corvane again.</source>
        <translation>Corvane искал его в %1. Запустите Minecraft Launcher один раз, чтобы он создал этот файл, затем снова запустите Corvane.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 could not be read: %2.</source>
        <translation>Не удалось прочитать %1: %2.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Corrupt %1</source>
        <translation>%1 повреждён</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 is not the launcher&apos;s list of installations as Corvane knows it (JSON text with a &quot;profiles&quot; object), so Corvane changes nothing in it.</source>
        <translation>%1 — не тот список установок лаунчера, который знает Corvane (JSON-текст с объектом «profiles»), поэтому Corvane ничего в нём не меняет.</translation>
    </message>
    <message>
        <location line="+15"/>
        <location line="+48"/>
        <location line="+19"/>
        <source>Cannot write to %1</source>
        <translation>Невозможно записать в %1</translation>
    </message>
    <message>
        <location line="-33"/>
        <source>Cannot read %1</source>
        <translation>Невозможно прочитать %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Insufficient read permissions to add profile to %1</source>
        <translation>Недостаточно прав на чтение, чтобы добавить профиль в %1</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Insufficient read permissions to remove profile from %1</source>
        <translation>Недостаточно прав на чтение, чтобы удалить профиль из %1</translation>
    </message>
</context>
<context>
    <name>LoaderInstaller</name>
    <message>
        <location filename="../src/core/LoaderInstaller.cpp" line="+129"/>
        <source>Cannot find loader.jar</source>
        <translation>Не найден loader.jar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The mod loader&apos;s installer should be at %1, but it is not there.</source>
        <translation>Установщик загрузчика модов должен быть в %1, но его там нет.</translation>
    </message>
    <message numerus="yes">
        <location line="+35"/>
        <source>%n minutes</source>
        <translation>
            <numerusform>%n минуту</numerusform>
            <numerusform>%n минуты</numerusform>
            <numerusform>%n минут</numerusform>
        </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 seconds</source>
        <translation>%1 с</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The loader installer stopped responding: it wrote nothing for %1, so it was stopped.</source>
        <translation>Установщик загрузчика перестал отвечать: он ничего не выводил %1, поэтому его остановили.</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>The loader installer crashed.</source>
        <translation>Установщик загрузчика аварийно завершился.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The loader installer failed with exit code %1.</source>
        <translation>Установщик загрузчика завершился с ошибкой, код выхода %1.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Java could not be started to install the loader: %1.

Corvane tried the java at %2.</source>
        <translation>Не удалось запустить Java для установки загрузчика: %1.

Corvane пытался запустить Java по пути %2.</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Its last output:</source>
        <translation>Последний вывод:</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>The loader installer finished, but it did not make the game version %1 that this profile starts, nor any other. Tell your server owner: the site&apos;s loader id does not match what its installer installs.</source>
        <translation>Установщик загрузчика завершил работу, но не создал версию игры %1, которую запускает этот профиль, и никакую другую. Сообщите владельцу сервера: идентификатор загрузчика на сайте не совпадает с тем, что устанавливает его установщик.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The loader installer finished, but it made the game version %2, not %1 that this profile starts. Tell your server owner: the site&apos;s loader id does not match what its installer installs.</source>
        <translation>Установщик загрузчика завершил работу, но создал версию игры %2, а не %1, которую запускает этот профиль. Сообщите владельцу сервера: идентификатор загрузчика на сайте не совпадает с тем, что устанавливает его установщик.</translation>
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
        <translation>Подключение к серверу синхронизации %1...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Checking the files already installed...</source>
        <translation>Проверка уже установленных файлов...</translation>
    </message>
</context>
<context>
    <name>Manifest</name>
    <message>
        <location filename="../src/site/Manifest.cpp" line="+184"/>
        <source>The sync site&apos;s manifest is not signed (no manifest.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation>Манифест сайта синхронизации не подписан (нет manifest.minisig), а эта программа принимает только профиль, подписанный владельцем сервера.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s manifest is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation>Подпись манифеста сайта синхронизации недействительна: %1. Возможно, сайт был подменён; обратитесь к владельцу сервера.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The sync site&apos;s manifest is malformed: %1 (line %2).</source>
        <translation>Манифест сайта синхронизации повреждён: %1 (строка %2).</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site&apos;s manifest is for another meta than the one it served. The site may be in the middle of an update; try again in a few minutes.</source>
        <translation>Манифест сайта синхронизации относится к другому файлу meta, а не к тому, что сайт отдал. Возможно, сайт сейчас обновляется; попробуйте снова через несколько минут.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site offers an older profile (number %1) than one this program accepted before (number %2); it refuses to go back.</source>
        <translation>Сайт синхронизации предлагает более старый профиль (номер %1), чем уже принятый этой программой (номер %2); программа не возвращается назад.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The sync site&apos;s meta is malformed: %1 (line %2).</source>
        <translation>Файл meta сайта синхронизации повреждён: %1 (строка %2).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The sync site&apos;s manifest does not list the loader installer.</source>
        <translation>В манифесте сайта синхронизации нет установщика загрузчика.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site&apos;s manifest does not list the mod %1 that its meta names.</source>
        <translation>В манифесте сайта синхронизации нет мода %1, который назван в meta.</translation>
    </message>
</context>
<context>
    <name>NetworkErrors</name>
    <message>
        <location filename="../src/net/NetworkErrors.cpp" line="+106"/>
        <source>the sync server answered %1</source>
        <translation>сервер синхронизации ответил %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the sync server answered %1 %2</source>
        <translation>сервер синхронизации ответил %1 %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the sync server refused the connection (is it running?)</source>
        <translation>сервер синхронизации отклонил соединение (он запущен?)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the sync server&apos;s host &quot;%1&quot; could not be found</source>
        <translation>хост сервера синхронизации «%1» не найден</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the sync server closed the connection before the file was complete</source>
        <translation>сервер синхронизации закрыл соединение до того, как файл был получен целиком</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the sync server&apos;s certificate could not be verified, so the connection is not safe (%1)</source>
        <translation>сертификат сервера синхронизации не удалось проверить, поэтому соединение небезопасно (%1)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>the sync server redirected too many times</source>
        <translation>сервер синхронизации перенаправил слишком много раз</translation>
    </message>
</context>
<context>
    <name>OptionalModsPage</name>
    <message>
        <location filename="../src/wizard/OptionalModsPage.cpp" line="+17"/>
        <source>Optional Mods</source>
        <translation>Необязательные моды</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Your server owner lets you leave out these mods. Ticked mods are installed; a mod you untick is not downloaded, and removed if it was installed. You can change this on every later run.</source>
        <translation>Владелец сервера разрешает не устанавливать эти моды. Отмеченные моды устанавливаются; неотмеченный мод не загружается и удаляется, если был установлен. Это можно изменить при любом следующем запуске.</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Update &gt;</source>
        <translation>Обновить &gt;</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Create &gt;</source>
        <translation>Создать &gt;</translation>
    </message>
</context>
<context>
    <name>PackDocument</name>
    <message>
        <location filename="../src/site/PackDocument.cpp" line="+250"/>
        <source>The sync site&apos;s pack document is not signed (no pack.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation>Описание сборки на сайте синхронизации не подписано (нет pack.minisig), а эта программа принимает только профиль, подписанный владельцем сервера.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s pack document is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation>Подпись описания сборки на сайте синхронизации недействительна: %1. Возможно, сайт был подменён; обратитесь к владельцу сервера.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync site&apos;s pack document is malformed: %1 (line %2).</source>
        <translation>Описание сборки на сайте синхронизации повреждено: %1 (строка %2).</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync site&apos;s pack document belongs to another publish than its manifest. The server owner may be publishing right now; try again in a few minutes.</source>
        <translation>Описание сборки на сайте синхронизации относится к другой публикации, чем его манифест. Возможно, владелец сервера сейчас публикует обновление; попробуйте снова через несколько минут.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The sync site&apos;s pack document names %1, which is neither a mod nor a file of the profile. Tell the server owner.</source>
        <translation>Описание сборки на сайте синхронизации называет %1, но это ни мод, ни файл профиля. Сообщите владельцу сервера.</translation>
    </message>
</context>
<context>
    <name>PageFlow</name>
    <message>
        <location filename="../src/wizard/PageFlow.cpp" line="+58"/>
        <source>The log of this run is in %1</source>
        <translation>Журнал этого запуска находится в %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Sync Error</source>
        <translation>Ошибка синхронизации</translation>
    </message>
</context>
<context>
    <name>PartFile</name>
    <message>
        <location filename="../src/core/PartFile.cpp" line="+47"/>
        <source>no unused temporary name was found</source>
        <translation>не найдено свободное временное имя</translation>
    </message>
</context>
<context>
    <name>ProfileFileSyncer</name>
    <message>
        <location filename="../src/core/ProfileFileSyncer.cpp" line="+41"/>
        <source>Cannot install %1: %2.</source>
        <translation>Невозможно установить %1: %2.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the folder %1 could not be created</source>
        <translation>не удалось создать папку %1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>a folder of that name is in its place</source>
        <translation>на его месте папка с таким же именем</translation>
    </message>
</context>
<context>
    <name>ProfileFiles</name>
    <message>
        <location filename="../src/core/ProfileFiles.cpp" line="+227"/>
        <source>the folder %1 is a link, and nothing is written or deleted through a link</source>
        <translation>папка %1 — ссылка, а через ссылку ничего не записывается и не удаляется</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 is a file, not a folder</source>
        <translation>%1 — файл, а не папка</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Cannot install %1: the folder %2 on your disk is a link, and nothing is written through a link. Put a real folder in its place and sync again.</source>
        <translation>Не удалось установить %1: папка %2 на вашем диске — это ссылка, а через ссылку ничего не записывается. Поставьте на её место настоящую папку и синхронизируйте снова.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Cannot install %1: your own file %2 is where a folder of that name must go. Move the file elsewhere and sync again.</source>
        <translation>Не удалось установить %1: ваш собственный файл %2 находится там, где должна быть папка с таким именем. Переместите файл в другое место и синхронизируйте снова.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Cannot install %1: the folder %2 on your disk holds files of your own. Move it elsewhere and sync again.</source>
        <translation>Не удалось установить %1: папка %2 на вашем диске содержит ваши собственные файлы. Переместите её в другое место и синхронизируйте снова.</translation>
    </message>
</context>
<context>
    <name>ProfileSyncAction</name>
    <message>
        <location filename="../src/core/ProfileSyncAction.cpp" line="+31"/>
        <source>%1 is in the way: it is a file, not a folder.</source>
        <translation>%1 мешает: это файл, а не папка.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Nothing can be created in %1: you may not write there, or the disk is read-only.</source>
        <translation>В %1 ничего нельзя создать: у вас нет прав на запись или диск доступен только для чтения.</translation>
    </message>
    <message>
        <location line="+139"/>
        <source>Cannot create the profile folder %1</source>
        <translation>Невозможно создать папку профиля %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Your choice of optional mods cannot be kept: %1.</source>
        <translation>Не удаётся сохранить ваш выбор необязательных модов: %1.</translation>
    </message>
</context>
<context>
    <name>SiteDocumentChain</name>
    <message>
        <location filename="../src/core/SiteDocumentChain.cpp" line="-204"/>
        <source>The sync site has no manifest, but this program only accepts a profile signed by the server owner. Ask the server owner to publish the site signed.</source>
        <translation>На сайте синхронизации нет манифеста, а эта программа принимает только профиль, подписанный владельцем сервера. Попросите владельца сервера опубликовать сайт с подписью.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The sync site served this install a manifest before (number %1) but now has none, so nothing it sends could be checked; this program refuses it. Someone between you and the server may have removed the manifest. Ask the server owner.</source>
        <translation>Сайт синхронизации раньше выдавал этой установке манифест (номер %1), а теперь его нет, поэтому ничего из присланного проверить нельзя; программа отказывается от него. Возможно, кто-то между вами и сервером удалил манифест. Обратитесь к владельцу сервера.</translation>
    </message>
    <message>
        <location line="+120"/>
        <source>The sync site does not serve its pack document (&quot;pack&quot;), which its manifest names. Tell the server owner: the web server may not be set up to serve it.</source>
        <translation>Сайт синхронизации не отдаёт описание сборки (&quot;pack&quot;), хотя его манифест его называет. Сообщите владельцу сервера: возможно, веб-сервер не настроен его отдавать.</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>The sync site&apos;s pack document belongs to another publish than its manifest. The server owner may be publishing right now; try again in a few minutes.</source>
        <translation>Описание сборки на сайте синхронизации относится к другой публикации, чем его манифест. Возможно, владелец сервера сейчас публикует обновление; попробуйте снова через несколько минут.</translation>
    </message>
</context>
<context>
    <name>SiteRecord</name>
    <message>
        <location filename="../src/core/SiteRecord.cpp" line="+132"/>
        <source>Could not read the sync site&apos;s profile number from %1: %2.</source>
        <translation>Не удалось прочитать номер профиля сайта синхронизации из %1: %2.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Could not record the sync site&apos;s profile number in %1: %2.</source>
        <translation>Не удалось сохранить номер профиля сайта синхронизации в %1: %2.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>this program&apos;s public key is not a minisign public key</source>
        <translation>открытый ключ этой программы — не открытый ключ minisign</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>the profile folder could not be synced to disk</source>
        <translation>папку профиля не удалось записать на диск</translation>
    </message>
</context>
<context>
    <name>SyncPage</name>
    <message>
        <location filename="../src/wizard/SyncPage.cpp" line="+17"/>
        <source>Syncing...</source>
        <translation>Синхронизация...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Corvane is downloading the server&apos;s mods and files. Keep this window open until it is done.</source>
        <translation>Corvane загружает моды и файлы сервера. Не закрывайте это окно, пока загрузка не завершится.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Sync progress</source>
        <translation>Ход синхронизации</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Sync Finished</source>
        <translation>Синхронизация завершена</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All files are in place. Click %1 to finish.</source>
        <translation>Все файлы на месте. Нажмите «%1», чтобы завершить.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Next</source>
        <translation>Далее</translation>
    </message>
</context>
<context>
    <name>SyncProgress</name>
    <message numerus="yes">
        <location filename="../src/core/SyncProgress.cpp" line="+18"/>
        <source>%1 of %n files - %2 of %3</source>
        <translation>
            <numerusform>%1 из %n файла - %2 из %3</numerusform>
            <numerusform>%1 из %n файлов - %2 из %3</numerusform>
            <numerusform>%1 из %n файлов - %2 из %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%1 of %n files - %2</source>
        <translation>
            <numerusform>%1 из %n файла - %2</numerusform>
            <numerusform>%1 из %n файлов - %2</numerusform>
            <numerusform>%1 из %n файлов - %2</numerusform>
        </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Installing the mod loader...</source>
        <translation>Установка загрузчика модов...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Downloading %1</source>
        <translation>Загрузка: %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync server is busy; asking again in %1 s</source>
        <translation>Сервер синхронизации занят; повторная попытка через %1 с</translation>
    </message>
</context>
<context>
    <name>TransferBatch</name>
    <message>
        <location filename="../src/core/TransferBatch.cpp" line="+78"/>
        <source>The folder %1 could not be synced to disk: %2.</source>
        <translation>Папку %1 не удалось записать на диск: %2.</translation>
    </message>
</context>
<context>
    <name>TransferQueue</name>
    <message>
        <location filename="../src/core/TransferQueue.cpp" line="+26"/>
        <source>1 second</source>
        <translation>1 с</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 seconds</source>
        <translation>%1 с</translation>
    </message>
    <message>
        <location filename="../src/core/BatchCommitter.cpp" line="+31"/>
        <source>the disk is full</source>
        <translation>диск заполнен</translation>
    </message>
    <message>
        <location filename="../src/core/TransferQueue.cpp" line="+115"/>
        <source>that is not a plain file name</source>
        <translation>это не простое имя файла</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the folder does not exist</source>
        <translation>папка не существует</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>a folder of that name is in its place</source>
        <translation>на его месте папка с таким же именем</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Can&apos;t write %1 in %2: %3.</source>
        <translation>Невозможно записать %1 в %2: %3.</translation>
    </message>
    <message>
        <location line="+198"/>
        <source>a link of that name is in its place and could not be removed (%1)</source>
        <translation>на его месте ссылка с таким же именем, и её не удалось удалить (%1)</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+69"/>
        <location line="+125"/>
        <source>the file could not be written (%1)</source>
        <translation>файл не удалось записать (%1)</translation>
    </message>
    <message>
        <location line="-74"/>
        <source>the sync server sent another part of it than was asked for</source>
        <translation>сервер синхронизации прислал не ту часть файла, которую у него запросили</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>it is larger than %1 MB</source>
        <translation>он больше %1 МБ</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it is larger than %1 KB</source>
        <translation>он больше %1 КБ</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the sync server sent more than the %1 bytes that the site announces</source>
        <translation>сервер синхронизации прислал больше %1 байт, заявленных сайтом</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>the sync server sent fewer than %1 bytes in %2</source>
        <translation>сервер синхронизации прислал меньше %1 байт за %2</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>no data arrived from the sync server for %1</source>
        <translation>от сервера синхронизации не поступало данных в течение %1</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>the sync server redirected it to another server (%1), which is not followed</source>
        <translation>сервер синхронизации перенаправил его на другой сервер (%1), а по такому перенаправлению программа не переходит</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the sync server redirected too many times</source>
        <translation>сервер синхронизации перенаправил слишком много раз</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>the sync server sent it compressed (%1), which is not accepted</source>
        <translation>сервер синхронизации прислал его в сжатом виде (%1), а это не принимается</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the sync server closed the connection before the file was complete</source>
        <translation>сервер синхронизации закрыл соединение до того, как файл был получен целиком</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>it has %1 bytes, not the %2 that the site announces</source>
        <translation>в нём %1 байт, а не %2, заявленных сайтом</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>its pieces did not add up to the published file</source>
        <translation>его части не складываются в опубликованный файл</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its contents differ from what the server owner published (SHA-256 mismatch)</source>
        <translation>его содержимое отличается от опубликованного владельцем сервера (не совпадает SHA-256)</translation>
    </message>
    <message>
        <location filename="../src/core/BatchCommitter.cpp" line="+53"/>
        <source>the file could not be saved (%1)</source>
        <translation>файл не удалось сохранить (%1)</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/core/TransferQueue.cpp" line="+176"/>
        <source>Could not download &quot;%1&quot; after %n tries: %2.</source>
        <translation>
            <numerusform>Не удалось загрузить «%1» после %n попытки: %2.</numerusform>
            <numerusform>Не удалось загрузить «%1» после %n попыток: %2.</numerusform>
            <numerusform>Не удалось загрузить «%1» после %n попыток: %2.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Could not download &quot;%1&quot;: %2.</source>
        <translation>Не удалось загрузить «%1»: %2.</translation>
    </message>
</context>
<context>
    <name>WelcomePage</name>
    <message>
        <location filename="../src/wizard/WelcomePage.cpp" line="+11"/>
        <source>Welcome to Corvane!</source>
        <translation>Добро пожаловать в Corvane!</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Create &gt;</source>
        <translation>Создать &gt;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Corvane is a platform distributed by your server owner to streamline the installation and updating of mods. &lt;br&gt;&lt;br&gt;&lt;b&gt;Having trouble connecting to the Minecraft server?&lt;/b&gt; Try re-running Corvane.</source>
        <translation>Corvane — программа от владельца вашего сервера, которая упрощает установку и обновление модов. &lt;br&gt;&lt;br&gt;&lt;b&gt;Не получается подключиться к серверу Minecraft?&lt;/b&gt; Запустите Corvane ещё раз.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <location filename="../src/main.cpp" line="+88"/>
        <source>Downloading Corvane %1...</source>
        <translation>Загрузка Corvane %1...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Updating Corvane</source>
        <translation>Обновление Corvane</translation>
    </message>
    <message>
        <location line="+72"/>
        <source>Error Fetching Sync Metadata</source>
        <translation>Ошибка получения метаданных синхронизации</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>Update Interrupted</source>
        <translation>Обновление прервано</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>An update of Corvane was interrupted and could not be finished, so Corvane&apos;s files are incomplete. Please install Corvane again.</source>
        <translation>Обновление Corvane было прервано и не может быть завершено, поэтому файлы Corvane неполны. Установите Corvane заново.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Invalid Launcher</source>
        <translation>Неверный лаунчер</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Could not find official Minecraft Launcher! Please install and use it.</source>
        <translation>Официальный Minecraft Launcher не найден! Установите его и пользуйтесь им.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Corvane looked for the launcher&apos;s folder at %1. Install the Minecraft Launcher, start it once, then run Corvane again.</source>
        <translation>Corvane искал папку лаунчера в %1. Установите Minecraft Launcher, запустите его один раз, затем снова запустите Corvane.</translation>
    </message>
    <message>
        <location line="-185"/>
        <source>No Java</source>
        <translation>Нет Java</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No Java was found on your system, install at least Java 21.</source>
        <translation>В вашей системе не найдена Java; установите Java 21 или новее.</translation>
    </message>
</context>
</TS>
