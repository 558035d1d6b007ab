<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>ExistingInstancePage</name>
    <message>
        <location filename="../src/wizard/ExistingInstancePage.cpp" line="+39"/>
        <source>Existing Instance Found!</source>
        <translation>Instalação existente encontrada!</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Update &gt;</source>
        <translation>Atualizar &gt;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>It seems you already have an instance of Corvane installed! If you wish to update, continue to the next page.&lt;br&gt;&lt;br&gt;If you want to &lt;b&gt;add custom mods&lt;/b&gt; that are excluded from syncing, browse the profile using the button below and add a &apos;!&apos; to the start of the file names of custom mods (e.g. !test.jar).</source>
        <translation>Parece que você já tem o Corvane instalado! Se quiser atualizar, continue para a próxima página.&lt;br&gt;&lt;br&gt;Se quiser &lt;b&gt;adicionar mods próprios&lt;/b&gt;, que ficam fora da sincronização, abra o perfil com o botão abaixo e coloque um &quot;!&quot; no começo do nome de arquivo dos seus mods (por exemplo, !test.jar).</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Instance Tools</source>
        <translation>Ferramentas da instalação</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+60"/>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <location line="-57"/>
        <source>Asks first, then moves the profile folder to the trash and removes the installation from the Minecraft Launcher.</source>
        <translation>Pede confirmação primeiro; depois move a pasta do perfil para a lixeira e remove a instalação do Minecraft Launcher.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Browse...</source>
        <translation>Procurar...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Opens the profile folder, where your own mods go.</source>
        <translation>Abre a pasta do perfil, onde ficam seus próprios mods.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Choose optional mods...</source>
        <translation>Escolher mods opcionais...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Shows the mods your server owner lets you leave out, to choose which are installed.</source>
        <translation>Mostra os mods que o dono do servidor permite deixar de fora, para escolher quais são instalados.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Remove Corvane Profile</source>
        <translation>Remover perfil do Corvane</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Are you sure you want to remove the current profile?</source>
        <translation>Tem certeza de que deseja remover o perfil atual?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This will remove all client data including binds, map data and video settings!

What goes:
- the profile folder %1, files in it: %2, of them your own &quot;!&quot; files: %3
- the &quot;%4&quot; installation in the Minecraft Launcher

The folder is moved to the trash, from where you can restore it. Where the system has no trash for it, it is deleted.</source>
        <translation>Todos os dados do jogo serão removidos, incluindo controles, dados de mapas e configurações de vídeo!

O que será removido:
- a pasta do perfil %1, arquivos nela: %2, dos quais seus próprios arquivos &quot;!&quot;: %3
- a instalação &quot;%4&quot; no Minecraft Launcher

A pasta é movida para a lixeira, de onde você pode restaurá-la. Se o sistema não tiver lixeira para ela, ela é excluída.</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>The profile folder %1 was moved to the trash; you can restore it from there.</source>
        <translation>A pasta do perfil %1 foi movida para a lixeira; você pode restaurá-la de lá.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The profile folder %1 was deleted: the system has no trash for it.</source>
        <translation>A pasta do perfil %1 foi excluída: o sistema não tem lixeira para ela.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Some files in %1 could not be deleted.</source>
        <translation>Alguns arquivos em %1 não puderam ser excluídos.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The folder could not be moved to the trash either. Close the game and every window that shows the folder, then try again.</source>
        <translation>A pasta também não pôde ser movida para a lixeira. Feche o jogo e todas as janelas que mostram a pasta e tente novamente.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The &quot;%1&quot; installation was removed from the Minecraft Launcher.</source>
        <translation>A instalação &quot;%1&quot; foi removida do Minecraft Launcher.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The Minecraft Launcher had no &quot;%1&quot; installation to remove.</source>
        <translation>O Minecraft Launcher não tinha nenhuma instalação &quot;%1&quot; para remover.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The launcher profile entry could not be removed: %1</source>
        <translation>Não foi possível remover a entrada do perfil do launcher: %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Removed Profile</source>
        <translation>Perfil removido</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Finished removing profile.</source>
        <translation>O perfil foi removido.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Profile Not Fully Removed</source>
        <translation>Perfil não removido por completo</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <location filename="../src/site/FileList.cpp" line="+218"/>
        <source>The sync site&apos;s file list is not signed (no files.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation>A lista de arquivos do site de sincronização não está assinada (sem files.minisig), mas este programa só aceita um perfil assinado pelo dono do servidor.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s file list is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation>A assinatura da lista de arquivos do site de sincronização não é válida: %1. O site pode ter sido adulterado; fale com o dono do servidor.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The sync site&apos;s file list is malformed: %1 (line %2).</source>
        <translation>A lista de arquivos do site de sincronização está malformada: %1 (linha %2).</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync site&apos;s file list is for another manifest than the one it served. The site may be in the middle of an update; try again in a few minutes.</source>
        <translation>A lista de arquivos do site de sincronização é de outro manifesto, não do que ele entregou. O site pode estar no meio de uma atualização; tente novamente em alguns minutos.</translation>
    </message>
</context>
<context>
    <name>FileSyncer</name>
    <message>
        <location filename="../src/core/FileSyncer.cpp" line="+75"/>
        <source>Could not delete the old mod %1: %2.</source>
        <translation>Não foi possível excluir o mod antigo %1: %2.</translation>
    </message>
</context>
<context>
    <name>FinishingUpPage</name>
    <message>
        <location filename="../src/wizard/FinishingUpPage.cpp" line="+11"/>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Sync has finished! To play:

1. Open the Minecraft Launcher.
2. In the list of installations beside the Play button, choose &quot;%1&quot;.
3. Press Play.

The Installations tab of the launcher lists &quot;%1&quot; too.</source>
        <translation>A sincronização terminou! Para jogar:

1. Abra o Minecraft Launcher.
2. Na lista de instalações ao lado do botão Jogar, escolha &quot;%1&quot;.
3. Clique em Jogar.

A aba Instalações do launcher também mostra &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>FirstPage</name>
    <message>
        <location filename="../src/wizard/FirstPage.cpp" line="+17"/>
        <source>Preparation status</source>
        <translation>Status da preparação</translation>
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
        <translation>a resposta do servidor não pôde ser lida como HTTP</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the server&apos;s answer has headers too long to be read</source>
        <translation>a resposta do servidor tem cabeçalhos longos demais para serem lidos</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the proxy %1 asks for a user name and password that this computer&apos;s proxy setting does not give (or gives wrongly)</source>
        <translation>o proxy %1 pede um nome de usuário e uma senha que a configuração de proxy deste computador não fornece (ou fornece errado)</translation>
    </message>
    <message>
        <location line="+313"/>
        <source>the proxy %1 would not connect this computer to the sync server (it answered %2)</source>
        <translation>o proxy %1 não quis conectar este computador ao servidor de sincronização (ele respondeu %2)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>this build of the program cannot make secure (https) connections</source>
        <translation>esta versão do programa não consegue fazer conexões seguras (https)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the proxy %1 that this computer&apos;s settings name could not be found</source>
        <translation>o proxy %1 indicado nas configurações deste computador não foi encontrado</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the proxy %1 that this computer&apos;s settings name refused the connection (is it running?)</source>
        <translation>o proxy %1 indicado nas configurações deste computador recusou a conexão (ele está rodando?)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>no connection to the proxy %1 could be made within %2</source>
        <translation>não foi possível conectar ao proxy %1 em %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>no connection to the sync server at %1 could be made within %2 (is the address right, and can this computer reach it?)</source>
        <translation>não foi possível conectar ao servidor de sincronização %1 em %2 (o endereço está certo, e este computador consegue alcançá-lo?)</translation>
    </message>
    <message>
        <location line="+205"/>
        <source>it did not arrive within %1</source>
        <translation>ele não chegou em %1</translation>
    </message>
</context>
<context>
    <name>Initialise</name>
    <message>
        <location filename="../src/core/SiteDocumentChain.cpp" line="+28"/>
        <source>Network error occurred and failed to fetch metadata

%1.

Corvane asked the sync server for %2, its list of mods.</source>
        <translation>Ocorreu um erro de rede e não foi possível obter os metadados

%1.

O Corvane pediu ao servidor de sincronização %2, a lista de mods dele.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync server&apos;s list of mods (%1) cannot be used: %2.</source>
        <translation>A lista de mods do servidor de sincronização (%1) não pode ser usada: %2.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Malformed metadata

%1</source>
        <translation>Metadados malformados

%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Malformed metadata

%1

Refused line: %2</source>
        <translation>Metadados malformados

%1

Linha recusada: %2</translation>
    </message>
    <message>
        <location line="+264"/>
        <source>Network error occurred and failed to fetch metadata

%1 (the site&apos;s &quot;%2&quot;).

Corvane asked the sync server for %3.</source>
        <translation>Ocorreu um erro de rede e não foi possível obter os metadados

%1 (o arquivo &quot;%2&quot; do site).

O Corvane pediu ao servidor de sincronização %3.</translation>
    </message>
</context>
<context>
    <name>InstallRecord</name>
    <message>
        <location filename="../src/core/InstallRecord.cpp" line="+74"/>
        <source>it has fewer than five fields</source>
        <translation>ele tem menos de cinco campos</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the SHA-256 is not 64 lower-case hex digits</source>
        <translation>o SHA-256 não tem 64 dígitos hexadecimais minúsculos</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the size or the modification time is not a number</source>
        <translation>o tamanho ou a data de modificação não é um número</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the file id is neither &quot;-&quot; nor two numbers</source>
        <translation>o id do arquivo não é &quot;-&quot; nem dois números</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the path is not valid UTF-8</source>
        <translation>o caminho não é UTF-8 válido</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the path %1 is no file the program installs: %2</source>
        <translation>o caminho %1 não é um arquivo que o programa instala: %2</translation>
    </message>
    <message>
        <location line="+85"/>
        <source>it is larger than %1 MB</source>
        <translation>ele tem mais de %1 MB</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its last line is cut short</source>
        <translation>sua última linha está cortada</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>its first line is not &quot;%1&quot;</source>
        <translation>sua primeira linha não é &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the path %1 is there twice</source>
        <translation>o caminho %1 aparece duas vezes</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>line %1: %2</source>
        <translation>linha %1: %2</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Could not write the record of installed files %1: %2.</source>
        <translation>Não foi possível gravar o registro de arquivos instalados %1: %2.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the profile folder could not be synced to disk</source>
        <translation>a pasta do perfil não pôde ser gravada no disco</translation>
    </message>
</context>
<context>
    <name>LauncherProfiles</name>
    <message>
        <location filename="../src/core/LauncherProfiles.cpp" line="+52"/>
        <source>%1 could not be written (%2); it is left as it was.</source>
        <translation>%1 não pôde ser gravado (%2); ele fica como estava.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Corvane&apos;s change would not leave %1 a file the launcher can read, so it is left as it was.</source>
        <translation>Com a alteração do Corvane, o launcher não conseguiria mais ler %1, então ele fica como estava.</translation>
    </message>
    <message>
        <location line="+339"/>
        <source>%1 does not exist</source>
        <translation>%1 não existe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Corvane looked for it in %1. Start the Minecraft Launcher once, so that it writes the file, then run Corvane again.</source>
        <translation>O Corvane procurou em %1. Abra o Minecraft Launcher uma vez, para que ele crie o arquivo, e execute o Corvane novamente.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 could not be read: %2.</source>
        <translation>%1 não pôde ser lido: %2.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Corrupt %1</source>
        <translation>%1 está corrompido</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 is not the launcher&apos;s list of installations as Corvane knows it (JSON text with a &quot;profiles&quot; object), so Corvane changes nothing in it.</source>
        <translation>%1 não é a lista de instalações do launcher como o Corvane a conhece (texto JSON com um objeto &quot;profiles&quot;), então o Corvane não altera nada nele.</translation>
    </message>
    <message>
        <location line="+15"/>
        <location line="+48"/>
        <location line="+19"/>
        <source>Cannot write to %1</source>
        <translation>Não é possível gravar em %1</translation>
    </message>
    <message>
        <location line="-33"/>
        <source>Cannot read %1</source>
        <translation>Não é possível ler %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Insufficient read permissions to add profile to %1</source>
        <translation>Permissões de leitura insuficientes para adicionar o perfil a %1</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Insufficient read permissions to remove profile from %1</source>
        <translation>Permissões de leitura insuficientes para remover o perfil de %1</translation>
    </message>
</context>
<context>
    <name>LoaderInstaller</name>
    <message>
        <location filename="../src/core/LoaderInstaller.cpp" line="+129"/>
        <source>Cannot find loader.jar</source>
        <translation>loader.jar não encontrado</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The mod loader&apos;s installer should be at %1, but it is not there.</source>
        <translation>O instalador do carregador de mods deveria estar em %1, mas não está lá.</translation>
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
        <translation>O instalador do carregador parou de responder: não escreveu nada por %1, então foi interrompido.</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>The loader installer crashed.</source>
        <translation>O instalador do carregador travou.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The loader installer failed with exit code %1.</source>
        <translation>O instalador do carregador falhou com o código de saída %1.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Java could not be started to install the loader: %1.

Corvane tried the java at %2.</source>
        <translation>Não foi possível iniciar o Java para instalar o carregador: %1.

O Corvane tentou usar o Java em %2.</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Its last output:</source>
        <translation>Sua última saída:</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>The loader installer finished, but it did not make the game version %1 that this profile starts, nor any other. Tell your server owner: the site&apos;s loader id does not match what its installer installs.</source>
        <translation>O instalador do carregador terminou, mas não criou a versão do jogo %1 que este perfil inicia, nem nenhuma outra. Avise o dono do servidor: o identificador do carregador do site não corresponde ao que o instalador dele instala.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The loader installer finished, but it made the game version %2, not %1 that this profile starts. Tell your server owner: the site&apos;s loader id does not match what its installer installs.</source>
        <translation>O instalador do carregador terminou, mas criou a versão do jogo %2, e não %1, que é a que este perfil inicia. Avise o dono do servidor: o identificador do carregador do site não corresponde ao que o instalador dele instala.</translation>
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
        <translation>Contatando o servidor de sincronização %1...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Checking the files already installed...</source>
        <translation>Verificando os arquivos já instalados...</translation>
    </message>
</context>
<context>
    <name>Manifest</name>
    <message>
        <location filename="../src/site/Manifest.cpp" line="+184"/>
        <source>The sync site&apos;s manifest is not signed (no manifest.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation>O manifesto do site de sincronização não está assinado (sem manifest.minisig), mas este programa só aceita um perfil assinado pelo dono do servidor.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s manifest is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation>A assinatura do manifesto do site de sincronização não é válida: %1. O site pode ter sido adulterado; fale com o dono do servidor.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The sync site&apos;s manifest is malformed: %1 (line %2).</source>
        <translation>O manifesto do site de sincronização está malformado: %1 (linha %2).</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site&apos;s manifest is for another meta than the one it served. The site may be in the middle of an update; try again in a few minutes.</source>
        <translation>O manifesto do site de sincronização é de outro meta, não do que ele entregou. O site pode estar no meio de uma atualização; tente novamente em alguns minutos.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site offers an older profile (number %1) than one this program accepted before (number %2); it refuses to go back.</source>
        <translation>O site de sincronização oferece um perfil mais antigo (número %1) do que um que este programa já aceitou (número %2); ele se recusa a voltar.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The sync site&apos;s meta is malformed: %1 (line %2).</source>
        <translation>O meta do site de sincronização está malformado: %1 (linha %2).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The sync site&apos;s manifest does not list the loader installer.</source>
        <translation>O manifesto do site de sincronização não lista o instalador do carregador.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync site&apos;s manifest does not list the mod %1 that its meta names.</source>
        <translation>O manifesto do site de sincronização não lista o mod %1 que o meta dele cita.</translation>
    </message>
</context>
<context>
    <name>NetworkErrors</name>
    <message>
        <location filename="../src/net/NetworkErrors.cpp" line="+106"/>
        <source>the sync server answered %1</source>
        <translation>o servidor de sincronização respondeu %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the sync server answered %1 %2</source>
        <translation>o servidor de sincronização respondeu %1 %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the sync server refused the connection (is it running?)</source>
        <translation>o servidor de sincronização recusou a conexão (ele está rodando?)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the sync server&apos;s host &quot;%1&quot; could not be found</source>
        <translation>o host &quot;%1&quot; do servidor de sincronização não foi encontrado</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the sync server closed the connection before the file was complete</source>
        <translation>o servidor de sincronização fechou a conexão antes de o arquivo ficar completo</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the sync server&apos;s certificate could not be verified, so the connection is not safe (%1)</source>
        <translation>o certificado do servidor de sincronização não pôde ser verificado, então a conexão não é segura (%1)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>the sync server redirected too many times</source>
        <translation>o servidor de sincronização redirecionou vezes demais</translation>
    </message>
</context>
<context>
    <name>OptionalModsPage</name>
    <message>
        <location filename="../src/wizard/OptionalModsPage.cpp" line="+17"/>
        <source>Optional Mods</source>
        <translation>Mods opcionais</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Your server owner lets you leave out these mods. Ticked mods are installed; a mod you untick is not downloaded, and removed if it was installed. You can change this on every later run.</source>
        <translation>O dono do servidor permite deixar estes mods de fora. Os mods marcados são instalados; um mod desmarcado não é baixado e é removido se estava instalado. Você pode mudar isso a cada execução seguinte.</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Update &gt;</source>
        <translation>Atualizar &gt;</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Create &gt;</source>
        <translation>Criar &gt;</translation>
    </message>
</context>
<context>
    <name>PackDocument</name>
    <message>
        <location filename="../src/site/PackDocument.cpp" line="+250"/>
        <source>The sync site&apos;s pack document is not signed (no pack.minisig), but this program only accepts a profile signed by the server owner.</source>
        <translation>A descrição do pacote do site de sincronização não está assinada (sem pack.minisig), mas este programa só aceita um perfil assinado pelo dono do servidor.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The signature of the sync site&apos;s pack document is not valid: %1. The site may have been tampered with; ask the server owner.</source>
        <translation>A assinatura da descrição do pacote do site de sincronização não é válida: %1. O site pode ter sido adulterado; fale com o dono do servidor.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync site&apos;s pack document is malformed: %1 (line %2).</source>
        <translation>A descrição do pacote do site de sincronização está malformada: %1 (linha %2).</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The sync site&apos;s pack document belongs to another publish than its manifest. The server owner may be publishing right now; try again in a few minutes.</source>
        <translation>A descrição do pacote do site de sincronização é de outra publicação, não da do seu manifesto. O dono do servidor pode estar publicando agora; tente novamente em alguns minutos.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The sync site&apos;s pack document names %1, which is neither a mod nor a file of the profile. Tell the server owner.</source>
        <translation>A descrição do pacote do site de sincronização cita %1, que não é nem um mod nem um arquivo do perfil. Avise o dono do servidor.</translation>
    </message>
</context>
<context>
    <name>PageFlow</name>
    <message>
        <location filename="../src/wizard/PageFlow.cpp" line="+58"/>
        <source>The log of this run is in %1</source>
        <translation>O log desta execução está em %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Sync Error</source>
        <translation>Erro de sincronização</translation>
    </message>
</context>
<context>
    <name>PartFile</name>
    <message>
        <location filename="../src/core/PartFile.cpp" line="+47"/>
        <source>no unused temporary name was found</source>
        <translation>nenhum nome temporário livre foi encontrado</translation>
    </message>
</context>
<context>
    <name>ProfileFileSyncer</name>
    <message>
        <location filename="../src/core/ProfileFileSyncer.cpp" line="+41"/>
        <source>Cannot install %1: %2.</source>
        <translation>Não é possível instalar %1: %2.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the folder %1 could not be created</source>
        <translation>não foi possível criar a pasta %1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>a folder of that name is in its place</source>
        <translation>há uma pasta com esse nome no lugar dele</translation>
    </message>
</context>
<context>
    <name>ProfileFiles</name>
    <message>
        <location filename="../src/core/ProfileFiles.cpp" line="+227"/>
        <source>the folder %1 is a link, and nothing is written or deleted through a link</source>
        <translation>a pasta %1 é um link, e nada é gravado ou excluído através de um link</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 is a file, not a folder</source>
        <translation>%1 é um arquivo, não uma pasta</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Cannot install %1: the folder %2 on your disk is a link, and nothing is written through a link. Put a real folder in its place and sync again.</source>
        <translation>Não é possível instalar %1: a pasta %2 no seu disco é um link, e nada é gravado através de um link. Coloque uma pasta de verdade no lugar dela e sincronize de novo.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Cannot install %1: your own file %2 is where a folder of that name must go. Move the file elsewhere and sync again.</source>
        <translation>Não é possível instalar %1: seu próprio arquivo %2 está onde deve ficar uma pasta com esse nome. Mova o arquivo para outro lugar e sincronize de novo.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Cannot install %1: the folder %2 on your disk holds files of your own. Move it elsewhere and sync again.</source>
        <translation>Não é possível instalar %1: a pasta %2 no seu disco contém arquivos seus. Mova-a para outro lugar e sincronize de novo.</translation>
    </message>
</context>
<context>
    <name>ProfileSyncAction</name>
    <message>
        <location filename="../src/core/ProfileSyncAction.cpp" line="+31"/>
        <source>%1 is in the way: it is a file, not a folder.</source>
        <translation>%1 está atrapalhando: é um arquivo, não uma pasta.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Nothing can be created in %1: you may not write there, or the disk is read-only.</source>
        <translation>Nada pode ser criado em %1: você não tem permissão para gravar lá, ou o disco é somente leitura.</translation>
    </message>
    <message>
        <location line="+139"/>
        <source>Cannot create the profile folder %1</source>
        <translation>Não é possível criar a pasta do perfil %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Your choice of optional mods cannot be kept: %1.</source>
        <translation>Sua escolha de mods opcionais não pode ser salva: %1.</translation>
    </message>
</context>
<context>
    <name>SiteDocumentChain</name>
    <message>
        <location filename="../src/core/SiteDocumentChain.cpp" line="-204"/>
        <source>The sync site has no manifest, but this program only accepts a profile signed by the server owner. Ask the server owner to publish the site signed.</source>
        <translation>O site de sincronização não tem manifesto, mas este programa só aceita um perfil assinado pelo dono do servidor. Peça ao dono do servidor que publique o site assinado.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The sync site served this install a manifest before (number %1) but now has none, so nothing it sends could be checked; this program refuses it. Someone between you and the server may have removed the manifest. Ask the server owner.</source>
        <translation>O site de sincronização já entregou um manifesto a esta instalação (número %1), mas agora não tem nenhum, então nada do que ele envia poderia ser verificado; este programa o recusa. Alguém entre você e o servidor pode ter removido o manifesto. Pergunte ao dono do servidor.</translation>
    </message>
    <message>
        <location line="+120"/>
        <source>The sync site does not serve its pack document (&quot;pack&quot;), which its manifest names. Tell the server owner: the web server may not be set up to serve it.</source>
        <translation>O site de sincronização não entrega a descrição do seu pacote (&quot;pack&quot;), que o manifesto cita. Avise o dono do servidor: o servidor web pode não estar configurado para entregá-la.</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>The sync site&apos;s pack document belongs to another publish than its manifest. The server owner may be publishing right now; try again in a few minutes.</source>
        <translation>A descrição do pacote do site de sincronização é de outra publicação, não da do seu manifesto. O dono do servidor pode estar publicando agora; tente novamente em alguns minutos.</translation>
    </message>
</context>
<context>
    <name>SiteRecord</name>
    <message>
        <location filename="../src/core/SiteRecord.cpp" line="+132"/>
        <source>Could not read the sync site&apos;s profile number from %1: %2.</source>
        <translation>Não foi possível ler o número de perfil do site de sincronização de %1: %2.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Could not record the sync site&apos;s profile number in %1: %2.</source>
        <translation>Não foi possível registrar o número de perfil do site de sincronização em %1: %2.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>this program&apos;s public key is not a minisign public key</source>
        <translation>a chave pública deste programa não é uma chave pública do minisign</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>the profile folder could not be synced to disk</source>
        <translation>a pasta do perfil não pôde ser gravada no disco</translation>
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
        <translation>O Corvane está baixando os mods e arquivos do servidor. Mantenha esta janela aberta até terminar.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Sync progress</source>
        <translation>Progresso da sincronização</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Sync Finished</source>
        <translation>Sincronização concluída</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All files are in place. Click %1 to finish.</source>
        <translation>Todos os arquivos estão no lugar. Clique em %1 para concluir.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Next</source>
        <translation>Avançar</translation>
    </message>
</context>
<context>
    <name>SyncProgress</name>
    <message numerus="yes">
        <location filename="../src/core/SyncProgress.cpp" line="+18"/>
        <source>%1 of %n files - %2 of %3</source>
        <translation>
            <numerusform>%1 de %n arquivo - %2 de %3</numerusform>
            <numerusform>%1 de %n arquivos - %2 de %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%1 of %n files - %2</source>
        <translation>
            <numerusform>%1 de %n arquivo - %2</numerusform>
            <numerusform>%1 de %n arquivos - %2</numerusform>
        </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Installing the mod loader...</source>
        <translation>Instalando o carregador de mods...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Downloading %1</source>
        <translation>Baixando %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The sync server is busy; asking again in %1 s</source>
        <translation>O servidor de sincronização está ocupado; nova tentativa em %1 s</translation>
    </message>
</context>
<context>
    <name>TransferBatch</name>
    <message>
        <location filename="../src/core/TransferBatch.cpp" line="+78"/>
        <source>The folder %1 could not be synced to disk: %2.</source>
        <translation>A pasta %1 não pôde ser gravada no disco: %2.</translation>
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
        <translation>o disco está cheio</translation>
    </message>
    <message>
        <location filename="../src/core/TransferQueue.cpp" line="+115"/>
        <source>that is not a plain file name</source>
        <translation>isso não é um nome de arquivo simples</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the folder does not exist</source>
        <translation>a pasta não existe</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>a folder of that name is in its place</source>
        <translation>há uma pasta com esse nome no lugar dele</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Can&apos;t write %1 in %2: %3.</source>
        <translation>Não é possível gravar %1 em %2: %3.</translation>
    </message>
    <message>
        <location line="+198"/>
        <source>a link of that name is in its place and could not be removed (%1)</source>
        <translation>há um link com esse nome no lugar dele, e ele não pôde ser removido (%1)</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+69"/>
        <location line="+125"/>
        <source>the file could not be written (%1)</source>
        <translation>o arquivo não pôde ser gravado (%1)</translation>
    </message>
    <message>
        <location line="-74"/>
        <source>the sync server sent another part of it than was asked for</source>
        <translation>o servidor de sincronização enviou uma parte do arquivo diferente da pedida</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>it is larger than %1 MB</source>
        <translation>ele tem mais de %1 MB</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it is larger than %1 KB</source>
        <translation>ele tem mais de %1 KB</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>the sync server sent more than the %1 bytes that the site announces</source>
        <translation>o servidor de sincronização enviou mais do que os %1 bytes que o site anuncia</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>the sync server sent fewer than %1 bytes in %2</source>
        <translation>o servidor de sincronização enviou menos de %1 bytes em %2</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>no data arrived from the sync server for %1</source>
        <translation>nenhum dado chegou do servidor de sincronização por %1</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>the sync server redirected it to another server (%1), which is not followed</source>
        <translation>o servidor de sincronização o redirecionou para outro servidor (%1), o que não é seguido</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the sync server redirected too many times</source>
        <translation>o servidor de sincronização redirecionou vezes demais</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>the sync server sent it compressed (%1), which is not accepted</source>
        <translation>o servidor de sincronização o enviou compactado (%1), o que não é aceito</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>the sync server closed the connection before the file was complete</source>
        <translation>o servidor de sincronização fechou a conexão antes de o arquivo ficar completo</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>it has %1 bytes, not the %2 that the site announces</source>
        <translation>ele tem %1 bytes, não os %2 que o site anuncia</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>its pieces did not add up to the published file</source>
        <translation>as partes dele não formam o arquivo publicado</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its contents differ from what the server owner published (SHA-256 mismatch)</source>
        <translation>o conteúdo dele difere do que o dono do servidor publicou (SHA-256 não confere)</translation>
    </message>
    <message>
        <location filename="../src/core/BatchCommitter.cpp" line="+53"/>
        <source>the file could not be saved (%1)</source>
        <translation>o arquivo não pôde ser salvo (%1)</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/core/TransferQueue.cpp" line="+176"/>
        <source>Could not download &quot;%1&quot; after %n tries: %2.</source>
        <translation>
            <numerusform>Não foi possível baixar &quot;%1&quot; após %n tentativa: %2.</numerusform>
            <numerusform>Não foi possível baixar &quot;%1&quot; após %n tentativas: %2.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Could not download &quot;%1&quot;: %2.</source>
        <translation>Não foi possível baixar &quot;%1&quot;: %2.</translation>
    </message>
</context>
<context>
    <name>WelcomePage</name>
    <message>
        <location filename="../src/wizard/WelcomePage.cpp" line="+11"/>
        <source>Welcome to Corvane!</source>
        <translation>Bem-vindo ao Corvane!</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Create &gt;</source>
        <translation>Criar &gt;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Corvane is a platform distributed by your server owner to streamline the installation and updating of mods. &lt;br&gt;&lt;br&gt;&lt;b&gt;Having trouble connecting to the Minecraft server?&lt;/b&gt; Try re-running Corvane.</source>
        <translation>O Corvane é uma plataforma distribuída pelo dono do seu servidor para facilitar a instalação e a atualização de mods. &lt;br&gt;&lt;br&gt;&lt;b&gt;Com problemas para se conectar ao servidor de Minecraft?&lt;/b&gt; Execute o Corvane novamente.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <location filename="../src/main.cpp" line="+88"/>
        <source>Downloading Corvane %1...</source>
        <translation>Baixando o Corvane %1...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Updating Corvane</source>
        <translation>Atualizando o Corvane</translation>
    </message>
    <message>
        <location line="+72"/>
        <source>Error Fetching Sync Metadata</source>
        <translation>Erro ao obter os metadados de sincronização</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>Update Interrupted</source>
        <translation>Atualização interrompida</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>An update of Corvane was interrupted and could not be finished, so Corvane&apos;s files are incomplete. Please install Corvane again.</source>
        <translation>Uma atualização do Corvane foi interrompida e não pôde ser concluída, por isso os arquivos do Corvane estão incompletos. Instale o Corvane novamente.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Invalid Launcher</source>
        <translation>Launcher inválido</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Could not find official Minecraft Launcher! Please install and use it.</source>
        <translation>O Minecraft Launcher oficial não foi encontrado! Instale-o e use-o.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Corvane looked for the launcher&apos;s folder at %1. Install the Minecraft Launcher, start it once, then run Corvane again.</source>
        <translation>O Corvane procurou a pasta do launcher em %1. Instale o Minecraft Launcher, abra-o uma vez e execute o Corvane novamente.</translation>
    </message>
    <message>
        <location line="-185"/>
        <source>No Java</source>
        <translation>Sem Java</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No Java was found on your system, install at least Java 21.</source>
        <translation>Nenhum Java foi encontrado no seu sistema; instale pelo menos o Java 21.</translation>
    </message>
</context>
</TS>
