# The store's seam: the SQLite wrapper (store/Sqlite.h) is included in store/ only, and in the store's
# own tests (tests/store/, with the one header through which other tests, benchmarks and fuzz targets
# make the store's file by hand). Every other file reaches the store through its API and StoreError,
# so that a change in the store's insides never reaches into a window.
#
# Included by the top CMakeLists.txt (the check runs at configure time, and again before each build
# once a source changes); run as a script with -DROOT=<source folder> for the build's step.

# The sources outside store/ and tests/store/ that may not include the wrapper, relative to root.
function(mensoria_seam_sources root out)
    file(GLOB tops LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
    set(sources)
    foreach(top IN LISTS tops)
        if(NOT IS_DIRECTORY ${root}/${top} OR top MATCHES "^(\\.|build)" OR top STREQUAL "store"
           OR EXISTS ${root}/${top}/CMakeCache.txt)
            continue() # not a source folder (a build folder inside the sources, for one), or the store's own
        endif()
        file(GLOB_RECURSE found RELATIVE ${root} ${root}/${top}/*.cpp ${root}/${top}/*.h)
        list(FILTER found EXCLUDE REGEX "^tests/store/")
        list(APPEND sources ${found})
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(mensoria_check_store_seam root)
    mensoria_seam_sources(${root} sources)
    set(offenders)
    foreach(source IN LISTS sources)
        file(STRINGS ${root}/${source} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*store/Sqlite\\.h[\">]")
        if(hits)
            list(APPEND offenders ${source})
        endif()
    endforeach()
    if(offenders)
        list(JOIN offenders "\n  " named)
        message(FATAL_ERROR "store/Sqlite.h is the store's own: outside store/ (and the store's tests in "
                            "tests/store/) reach the store through its API (store/Store.h, Outcomes.h …), "
                            "catch StoreError (store/StoreError.h) and pass the connection by reference "
                            "(store/Connection.h). Included by:\n  ${named}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND ROOT)
    mensoria_check_store_seam(${ROOT})
endif()
