# Installing and packaging. The players' package holds only the "Corvane" component: corvane with
# the Qt libraries and plugins it needs; corvane-publish (component "Publish") is for the owner.
# Windows: a zip of bin/. Linux: a tarball of bin/. macOS: a disk image holding corvane.app.

# COMPONENT binds to the artifact kind before it, so each kind names it.
install(TARGETS corvane
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Corvane
    BUNDLE DESTINATION . COMPONENT Corvane)

# The Linux desktop's menu entry and its icon, beside bin/corvane in the same tarball.
if(UNIX AND NOT APPLE)
    install(FILES ${PROJECT_SOURCE_DIR}/icons/corvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Corvane)
    install(FILES ${PROJECT_SOURCE_DIR}/icons/corvane-256.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME corvane.png
        COMPONENT Corvane)
endif()

# Copies the Qt libraries and plugins next to the installed program: windeployqt on Windows,
# macdeployqt into the bundle on macOS. Qt 6.4 cannot do this for Linux, so it is off there by
# default and the tarball uses the system's Qt 6.
if(WIN32 OR APPLE)
    set(deploy_default ON)
else()
    set(deploy_default OFF)
endif()
option(CORVANE_DEPLOY_QT "Install the Qt runtime with corvane (windeployqt, macdeployqt)" ${deploy_default})
if(CORVANE_DEPLOY_QT)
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
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${CMAKE_INSTALL_BINDIR})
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
elseif(APPLE)
    set(CPACK_GENERATOR "DragNDrop")
    set(CPACK_SYSTEM_NAME "macos")
    set(CPACK_DMG_VOLUME_NAME "Corvane")
else()
    set(CPACK_GENERATOR "TGZ")
    set(CPACK_SYSTEM_NAME "linux-${CMAKE_SYSTEM_PROCESSOR}")
endif()
include(CPack)
