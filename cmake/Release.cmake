# Installing and packaging. The players' package holds only the "Corvane" component: corvane with
# the Qt libraries and plugins it needs; corvane-publish (component "Publish") is for the owner.
# Windows: a zip of bin/. Linux: a tarball of bin/. macOS: a disk image holding corvane.app.

# On Windows the program and everything it loads lie in a folder of their version, bin/app-<version>/,
# beside bin/corvane.exe, the stub players start (src/stub), and bin/current, which names that
# folder: an update moves in a new folder and rewrites bin/current, one step that a kill cannot
# split (src/update/ProgramSwap.h). Elsewhere the program lies in bin/ itself.
if(WIN32)
    set(corvane_program_dir "${CMAKE_INSTALL_BINDIR}/app-${corvane_version}")
    install(TARGETS corvane_stub RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Corvane)
    file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/deploy/current" CONTENT "app-${corvane_version}\n")
    install(FILES "${CMAKE_BINARY_DIR}/deploy/current" DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT Corvane)
else()
    set(corvane_program_dir "${CMAKE_INSTALL_BINDIR}")
endif()

# COMPONENT binds to the artifact kind before it, so each kind names it.
install(TARGETS corvane
    RUNTIME DESTINATION ${corvane_program_dir} COMPONENT Corvane
    BUNDLE DESTINATION . COMPONENT Corvane)

# The Linux desktop's menu entry and its icon, beside bin/corvane in the same tarball.
if(UNIX AND NOT APPLE)
    install(FILES ${PROJECT_SOURCE_DIR}/icons/corvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Corvane)
    install(FILES ${PROJECT_SOURCE_DIR}/icons/corvane-256.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME corvane.png
        COMPONENT Corvane)
endif()

# Copies the Qt libraries and plugins next to the installed program: windeployqt on Windows with
# MSVC, macdeployqt into the bundle on macOS, and for a mingw build (cross-built from Linux, which
# has no windeployqt) the rules below. Qt 6.4 cannot do this for Linux, so it is off there by
# default and the tarball uses the system's Qt 6.
if(WIN32 OR APPLE)
    set(deploy_default ON)
else()
    set(deploy_default OFF)
endif()
option(CORVANE_DEPLOY_QT
    "Install the Qt runtime with corvane (windeployqt, macdeployqt; for mingw also the compiler's, libsodium's and zlib's DLLs)"
    ${deploy_default})
if(MINGW OR (WIN32 AND CMAKE_CROSSCOMPILING))
    set(corvane_mingw_deploy ON)
else()
    set(corvane_mingw_deploy OFF)
endif()

# The folders a mingw build's DLLs come from: Qt's bin/, the bin/ of each prefix the libraries were
# found in (where libsodium's autotools build puts its DLL), and the compiler's own library folders
# (its runtime, and Debian's mingw zlib beside its import library).
function(corvane_mingw_dll_folders out)
    set(folders "$<TARGET_FILE_DIR:Qt6::Core>")
    if(SODIUM_PREFIX)
        list(APPEND folders "${SODIUM_PREFIX}/bin")
    endif()
    foreach(prefix IN LISTS CMAKE_PREFIX_PATH CMAKE_FIND_ROOT_PATH)
        list(APPEND folders "${prefix}/bin")
    endforeach()
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-search-dirs
        OUTPUT_VARIABLE search_dirs RESULT_VARIABLE search_result)
    if(NOT search_result EQUAL 0 OR NOT search_dirs MATCHES "(^|\n)libraries: =([^\n]*)")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} -print-search-dirs named no library folders")
    endif()
    set(compiler_folders "${CMAKE_MATCH_2}")
    # gcc separates them with the host's path separator.
    if(NOT CMAKE_HOST_WIN32)
        string(REPLACE ":" ";" compiler_folders "${compiler_folders}")
    endif()
    foreach(folder IN LISTS compiler_folders)
        file(REAL_PATH "${folder}" folder)
        list(APPEND folders "${folder}")
    endforeach()
    get_filename_component(compiler_bin "${CMAKE_CXX_COMPILER}" DIRECTORY)
    # MSYS2 keeps every mingw DLL beside gcc.exe.
    if(CMAKE_HOST_WIN32)
        list(APPEND folders "${compiler_bin}")
    endif()
    list(REMOVE_DUPLICATES folders)
    set(${out} "${folders}" PARENT_SCOPE)
endfunction()

# corvane_install_mingw_runtime(TARGET COMPONENT FOLDER PLUGIN...): installs the Qt plugins beside
# the program in FOLDER (FOLDER/<type>/, where Qt looks next to the program), then every DLL that the program and
# those plugins load, followed through each DLL's own imports: Qt's, libsodium's, zlib's and the
# compiler's runtime. A DLL found in none of the folders is Windows' own when mingw-w64 has an
# import library for it (libkernel32.a for KERNEL32.dll); any other stops the install.
function(corvane_install_mingw_runtime target component destination)
    set(binaries "$<TARGET_FILE:${target}>")
    foreach(plugin IN LISTS ARGN)
        get_target_property(type ${plugin} QT_PLUGIN_TYPE)
        install(FILES "$<TARGET_FILE:${plugin}>" DESTINATION "${destination}/${type}"
            COMPONENT ${component})
        list(APPEND binaries "$<TARGET_FILE:${plugin}>")
        list(APPEND installed_plugins "${destination}/${type}/$<TARGET_FILE_NAME:${plugin}>")
    endforeach()
    corvane_mingw_dll_folders(folders)
    # The install script runs under CMake's oldest policies, which lack if(IN_LIST).
    set(code [=[
cmake_policy(PUSH)
cmake_policy(VERSION 3.21)
set(queue [[@binaries@]])
set(folders [[@folders@]])
set(installed_plugins [[@installed_plugins@]])
set(seen "")
set(shipped "")
set(windows_own "")
while(queue)
    list(POP_FRONT queue binary)
    execute_process(COMMAND "@CMAKE_OBJDUMP@" -p "${binary}" OUTPUT_VARIABLE headers RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "@CMAKE_OBJDUMP@ could not read ${binary}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
    foreach(import IN LISTS imports)
        string(REGEX REPLACE "^DLL Name: " "" name "${import}")
        string(STRIP "${name}" name)
        # Windows compares DLL names case-blind.
        string(TOLOWER "${name}" key)
        if(key IN_LIST seen)
            continue()
        endif()
        list(APPEND seen "${key}")
        # API sets are names the Windows loader maps to its own DLLs, never files.
        if(key MATCHES "^(api|ext)-ms-")
            continue()
        endif()
        set(found "")
        foreach(folder IN LISTS folders)
            if(EXISTS "${folder}/${name}")
                set(found "${folder}/${name}")
                break()
            endif()
        endforeach()
        if(found)
            list(APPEND shipped "${found}")
            list(APPEND queue "${found}")
            continue()
        endif()
        string(REGEX REPLACE "\\.dll$" "" stem "${key}")
        execute_process(COMMAND "@CMAKE_CXX_COMPILER@" "-print-file-name=lib${stem}.a"
            OUTPUT_VARIABLE import_library OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${import_library}")
            message(FATAL_ERROR "${binary} needs ${name}, which is in none of ${folders} and is no Windows DLL")
        endif()
        list(APPEND windows_own "${name}")
    endforeach()
endwhile()
list(JOIN windows_own ", " windows_own)
message(STATUS "Windows' own DLLs, not shipped: ${windows_own}")
file(INSTALL ${shipped} DESTINATION "${CMAKE_INSTALL_PREFIX}/@destination@")
# install --strip and CPACK_STRIP_FILES strip only what install(TARGETS) installs; Debian's mingw
# runtime DLLs carry their symbols (libstdc++-6.dll is 23 MB before, 2 MB after).
if(CMAKE_INSTALL_DO_STRIP)
    set(stripped ${installed_plugins})
    foreach(dll IN LISTS shipped)
        get_filename_component(name "${dll}" NAME)
        list(APPEND stripped "@destination@/${name}")
    endforeach()
    foreach(file IN LISTS stripped)
        execute_process(COMMAND "@CMAKE_STRIP@" "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${file}" RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "@CMAKE_STRIP@ failed on ${file}")
        endif()
    endforeach()
endif()
cmake_policy(POP)
]=])
    string(CONFIGURE "${code}" code @ONLY)
    install(CODE "${code}" COMPONENT ${component})
endfunction()

if(CORVANE_DEPLOY_QT AND corvane_mingw_deploy)
    # The windows platform, the "windowsvista" style that main() picks, and the TLS backends
    # (schannel for HTTPS, and the one that only reads certificates). The icons are PNG, which
    # Qt Gui reads without an image format plugin; the ICO is read by Explorer, from corvane.rc.
    corvane_install_mingw_runtime(corvane Corvane "${corvane_program_dir}"
        Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin
        Qt6::QSchannelBackendPlugin Qt6::QTlsBackendCertOnlyPlugin)
    # The owner's tool stays in bin/ itself: its DLLs and qt.conf are not in the players' zip.
    corvane_install_mingw_runtime(corvane-publish Publish "${CMAKE_INSTALL_BINDIR}"
        Qt6::QSchannelBackendPlugin Qt6::QTlsBackendCertOnlyPlugin)
    # Pins Qt's paths to the program's folder rather than to where Qt was built.
    file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/deploy/qt.conf"
        CONTENT "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
    install(FILES "${CMAKE_BINARY_DIR}/deploy/qt.conf" DESTINATION ${corvane_program_dir}
        COMPONENT Corvane)
    install(FILES "${CMAKE_BINARY_DIR}/deploy/qt.conf" DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT Publish)

    # Qt's own translations (the standard buttons' texts).
    foreach(language IN LISTS CORVANE_LANGUAGES)
        set(catalog "${qt_catalog_folder}/qtbase_${language}.qm")
        if(EXISTS "${catalog}")
            # Translations.cpp looks in the program's translations/ folder.
            install(FILES "${catalog}" DESTINATION ${corvane_program_dir}/translations COMPONENT Corvane)
        else()
            message(WARNING "No ${catalog}: the package's standard buttons stay English in ${language}")
        endif()
    endforeach()
elseif(CORVANE_DEPLOY_QT AND WIN32)
    # windeployqt into the version folder: the DLLs, plugins and qt.conf beside corvane.exe there.
    # Untested, as the whole MSVC route (docs/windows-release.md). EXECUTABLE names the build's file.
    qt_generate_deploy_script(
        TARGET corvane
        OUTPUT_SCRIPT corvane_deploy_script
        CONTENT "
qt_deploy_runtime_dependencies(
    EXECUTABLE \"$<TARGET_FILE:corvane>\"
    BIN_DIR \"${corvane_program_dir}\"
    LIB_DIR \"${corvane_program_dir}\"
    PLUGINS_DIR \"${corvane_program_dir}\"
    GENERATE_QT_CONF)
")
    install(SCRIPT ${corvane_deploy_script} COMPONENT Corvane)
    qt_generate_deploy_app_script(
        TARGET corvane-publish
        FILENAME_VARIABLE publish_deploy_script
        NO_UNSUPPORTED_PLATFORM_ERROR)
    install(SCRIPT ${publish_deploy_script} COMPONENT Publish)
elseif(CORVANE_DEPLOY_QT)
    qt_generate_deploy_app_script(
        TARGET corvane
        FILENAME_VARIABLE corvane_deploy_script
        NO_UNSUPPORTED_PLATFORM_ERROR)
    install(SCRIPT ${corvane_deploy_script} COMPONENT Corvane)
    # On macOS Qt's deploy script takes app bundles only, and the owner's command-line tool is not
    # one; it runs against the Qt it was built with.
    if(NOT APPLE)
        qt_generate_deploy_app_script(
            TARGET corvane-publish
            FILENAME_VARIABLE publish_deploy_script
            NO_UNSUPPORTED_PLATFORM_ERROR)
        install(SCRIPT ${publish_deploy_script} COMPONENT Publish)
    endif()
endif()

# macdeployqt leaves Qt's own translations (the standard buttons' texts) out of the bundle; the
# program looks for them in its Resources.
if(APPLE)
    foreach(language IN LISTS CORVANE_LANGUAGES)
        install(FILES "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_${language}.qm"
            DESTINATION corvane.app/Contents/Resources/translations COMPONENT Corvane OPTIONAL)
    endforeach()
endif()

# Players may lack the Visual C++ runtime; ship its DLLs beside the program.
if(MSVC)
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${corvane_program_dir})
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_COMPONENT Corvane)
    include(InstallRequiredSystemLibraries)
endif()

set(CPACK_PACKAGE_NAME "Corvane")
# The package's file name and its top folder carry the version the program reports.
set(CPACK_PACKAGE_VERSION "${corvane_version}")
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Installs and updates a Minecraft server's mod profile")
# One archive for the players, holding only their component.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Corvane;/")
if(WIN32)
    set(CPACK_GENERATOR "ZIP")
    set(CPACK_SYSTEM_NAME "windows")
    if(corvane_mingw_deploy)
        # Players need no symbols; the mingw runtime and a debug build carry plenty.
        set(CPACK_STRIP_FILES ON)
    endif()
elseif(APPLE)
    set(CPACK_GENERATOR "DragNDrop")
    set(CPACK_SYSTEM_NAME "macos")
    set(CPACK_DMG_VOLUME_NAME "Corvane")
else()
    set(CPACK_GENERATOR "TGZ")
    set(CPACK_SYSTEM_NAME "linux-${CMAKE_SYSTEM_PROCESSOR}")
endif()
include(CPack)
