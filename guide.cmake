# The user guide "Guida.pdf": built from resources/guide/ by our own small tool, which also takes the
# pictures of the real windows offscreen, so the guide is rebuilt whenever the program or its source
# changes. It lands beside the executable in the build and in the installed program folder.
file(GLOB guidegen_sources CONFIGURE_DEPENDS help/guidegen/*.cpp help/guidegen/*.h)
add_executable(guidegen ${guidegen_sources})
target_link_libraries(guidegen PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,mensoria_ui>")

file(GLOB guide_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/guide/*)
set(guide_pdf ${CMAKE_BINARY_DIR}/Mensoria/Guida.pdf)
add_custom_command(
    OUTPUT ${guide_pdf}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/Mensoria
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen QT_HASH_SEED=0
            $<TARGET_FILE:guidegen> ${CMAKE_SOURCE_DIR}/resources/guide/Guida.md ${guide_pdf}
    DEPENDS guidegen ${guide_sources}
    COMMENT "Guida.pdf: pictures of the windows and the guide's pages"
    VERBATIM)
add_custom_target(guide ALL DEPENDS ${guide_pdf})

install(FILES ${guide_pdf} DESTINATION Mensoria COMPONENT portable EXCLUDE_FROM_ALL)
