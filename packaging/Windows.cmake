# The Windows program, cross-built with MinGW (scripts/package-windows): a program of the desktop
# with no console window, its icon and its details (version, maker) from a resource file, and what
# its folder holds beside it once assembled (the install component "portable"):
#   Mensoria.exe, Avviso.mp3, Portatile.txt, qt.conf, Guida.pdf (MENSORIA_GUIDE_PDF: the guide is made
#   by a tool that runs on the build machine, so a cross build takes the one built on Linux),
#   plugins/ (screen, style, pictures, TLS, sound), translations/ (the toolkit's Italian texts).
# The DLLs they load are gathered by the packaging script from what each file imports.
include(${CMAKE_CURRENT_LIST_DIR}/Maker.cmake)
set(win ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${win})

# The version as Windows writes it, four numbers.
set(VERSION_WORDS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR}")
foreach(part PATCH TWEAK)
    if(PROJECT_VERSION_${part} STREQUAL "")
        string(APPEND VERSION_WORDS ",0")
    else()
        string(APPEND VERSION_WORDS ",${PROJECT_VERSION_${part}}")
    endif()
endforeach()
set(ICON_FILE ${CMAKE_CURRENT_LIST_DIR}/windows/Mensoria.ico)
set(MANIFEST_FILE ${CMAKE_CURRENT_LIST_DIR}/windows/Mensoria.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/Mensoria.rc.in ${win}/Mensoria.rc @ONLY)
target_sources(Mensoria PRIVATE ${win}/Mensoria.rc)
set_source_files_properties(${win}/Mensoria.rc PROPERTIES OBJECT_DEPENDS "${ICON_FILE};${MANIFEST_FILE}")
set_target_properties(Mensoria PROPERTIES WIN32_EXECUTABLE ON)

# Qt's own files in the program's folder, where qt.conf points the toolkit.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/windows/qt.conf DESTINATION Mensoria ${portable})
set(MENSORIA_GUIDE_PDF "" CACHE FILEPATH "Guida.pdf as built on Linux, for the Windows program's folder")
if(MENSORIA_GUIDE_PDF)
    install(FILES ${MENSORIA_GUIDE_PDF} DESTINATION Mensoria ${portable})
endif()
set(qt_plugins platforms/qwindows styles/qmodernwindowsstyle iconengines/qsvgicon imageformats/qsvg
    imageformats/qico imageformats/qjpeg imageformats/qgif tls/qschannelbackend multimedia/windowsmediaplugin)
foreach(plugin IN LISTS qt_plugins)
    get_filename_component(kind ${plugin} DIRECTORY)
    install(FILES ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/${plugin}.dll DESTINATION Mensoria/plugins/${kind}
            ${portable})
endforeach()
foreach(catalogue qt_it qtbase_it qtmultimedia_it)
    install(FILES ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/${catalogue}.qm DESTINATION Mensoria/translations
            ${portable})
endforeach()

# What the installer says of the program (scripts/package-windows hands it to makensis).
file(WRITE ${win}/Details.nsh "!define VERSION \"${VERSION}\"\n!define MAKER \"${MAKER}\"\n"
           "!define HOMEPAGE \"${HOMEPAGE}\"\n")
