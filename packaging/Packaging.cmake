# The installed program and its Debian package.
#
# The plain install (`cmake --install build --prefix /usr`, component "system") lays the program out
# as an installed desktop application:
#   <prefix>/bin/mensoria, <prefix>/share/mensoria/{Avviso.mp3,Guida.pdf}, the desktop entry, the
#   icons, the AppStream metainfo, the manual page and the package's documents.
# The component "portable" (`cmake --install build --prefix dist --component portable`, what
# scripts/run does) assembles the portable folder <prefix>/Mensoria instead, and is left out of the
# plain install. The program tells the two apart by the marker file that only the portable folder carries.
# CPack builds the Debian package from the component "system" (scripts/package).

set(app_id org.mensoria.Mensoria)
set(pkg ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${pkg})

include(${CMAKE_CURRENT_LIST_DIR}/Maker.cmake)

# The screenshots of the README, as published beside the web site.
set(SCREENSHOTS "")
set(screenshot_type default)
set(caption_avvio "The startup screen with reservations coming up")
set(caption_editor "The editor holding a reservation card")
set(caption_summaries "The pending reservations")
set(caption_search "The search: criteria and results")
set(caption_export "The whole archive in the export grid")
foreach(shot avvio editor summaries search export)
    string(APPEND SCREENSHOTS "    <screenshot type=\"${screenshot_type}\">\n"
           "      <caption>${caption_${shot}}</caption>\n"
           "      <image>${HOMEPAGE}/docs/${shot}.png</image>\n"
           "    </screenshot>\n")
    set(screenshot_type extra)
endforeach()

set(EXEC mensoria)
set(ICON ${app_id})
configure_file(${CMAKE_SOURCE_DIR}/resources/Mensoria.desktop ${pkg}/${app_id}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${app_id}.metainfo.xml.in ${pkg}/${app_id}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright ${pkg}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${pkg}/changelog @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/mensoria.1 ${pkg}/mensoria.1 @ONLY)

# Compressed the Debian way: best compression, no name or time stamp inside.
foreach(doc changelog mensoria.1)
    add_custom_command(OUTPUT ${pkg}/${doc}.gz
        COMMAND gzip -9nc ${pkg}/${doc} > ${pkg}/${doc}.gz
        DEPENDS ${pkg}/${doc}
        VERBATIM)
endforeach()

# The icon for the theme: the SVG itself and PNGs drawn from it.
add_executable(iconpng ${CMAKE_CURRENT_LIST_DIR}/IconPng.cpp)
target_link_libraries(iconpng PRIVATE Qt6::Gui Qt6::Svg)
set(icon_svg ${CMAKE_SOURCE_DIR}/resources/art/mensoria.svg)
set(icon_pngs "")
foreach(side 48 128 256)
    add_custom_command(OUTPUT ${pkg}/icon-${side}.png
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                $<TARGET_FILE:iconpng> ${icon_svg} ${side} ${pkg}/icon-${side}.png
        DEPENDS iconpng ${icon_svg}
        VERBATIM)
    list(APPEND icon_pngs ${pkg}/icon-${side}.png)
endforeach()
# The Windows program's icon file. A cross build cannot run this renderer, so the file it takes is
# the copy in packaging/windows/, which a test holds to this one (cp build/packaging/Mensoria.ico
# packaging/windows/ after changing the SVG).
add_custom_command(OUTPUT ${pkg}/Mensoria.ico
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:iconpng> ${icon_svg} ico ${pkg}/Mensoria.ico
    DEPENDS iconpng ${icon_svg}
    VERBATIM)
add_custom_target(package_files ALL DEPENDS ${icon_pngs} ${pkg}/Mensoria.ico ${pkg}/changelog.gz ${pkg}/mensoria.1.gz)

# --- the installed layout ----------------------------------------------------------------------
set(system COMPONENT system)
install(TARGETS Mensoria RUNTIME DESTINATION bin ${system})
# Lower case, as commands are: the portable folder keeps the name the user sees.
install(CODE "file(RENAME \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/Mensoria\"
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/mensoria\")" ${system})
if(EXISTS ${CMAKE_SOURCE_DIR}/resources/Avviso.mp3)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/Avviso.mp3 DESTINATION share/mensoria ${system})
endif()
if(TARGET guide)
    install(FILES ${CMAKE_BINARY_DIR}/Mensoria/Guida.pdf DESTINATION share/mensoria ${system})
endif()
install(FILES ${pkg}/${app_id}.desktop DESTINATION share/applications ${system})
install(FILES ${pkg}/${app_id}.metainfo.xml DESTINATION share/metainfo ${system})
install(FILES ${icon_svg} DESTINATION share/icons/hicolor/scalable/apps RENAME ${app_id}.svg ${system})
foreach(side 48 128 256)
    install(FILES ${pkg}/icon-${side}.png DESTINATION share/icons/hicolor/${side}x${side}/apps
            RENAME ${app_id}.png ${system})
endforeach()
install(FILES ${pkg}/mensoria.1.gz DESTINATION share/man/man1 ${system})
install(FILES ${pkg}/copyright ${pkg}/changelog.gz DESTINATION share/doc/mensoria ${system})

# --- the Debian package ----------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mensoria)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${MAKER}")
set(CPACK_PACKAGE_CONTACT "${MAKER} <${CONTACT}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "table reservation book for restaurants")
set(CPACK_PACKAGE_DESCRIPTION "Mensoria keeps the table reservations of a restaurant, trattoria or pizzeria,
one card per reservation, and warns of the reservations coming up every time
it starts. It lists pending, expired and fulfilled reservations, finds, prints
and exports them to spreadsheet files. The interface is in Italian.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL system)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${HOMEPAGE}")
# The libraries it links, worked out from the executable; then what it needs at run time that no
# library names: the plugins that play the MP3 chime, the fonts, the desktop opener, and the toolkit's
# own texts in Italian (the file, print and folder dialogs).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, fonts-liberation2, fonts-dejavu-core, xdg-utils, \
qt6-translations-l10n")
include(CPack)
