# The operating system's seam: the system's own headers (POSIX's unistd.h, fcntl.h, sys/…, Windows's
# windows.h, io.h …) are included in system/ only, each in its posix/ or windows/ implementation. The
# program's other sources reach the system through system/*.h, so that they build for both systems
# unchanged. Tests, benchmarks and fuzz targets are tools that may stand on one system (fork, private
# mounts) and are not looked at.
#
# Included by the top CMakeLists.txt (the check runs at configure time, and again before each build
# once a source changes); run as a script with -DROOT=<source folder> for the build's step.

set(MENSORIA_SYSTEM_HEADERS
    "unistd|fcntl|dlfcn|pwd|grp|poll|dirent|mntent|termios|spawn|pthread|sched|syslog|netdb|libgen|utime"
    "sys/[a-z_]+|arpa/[a-z_]+|netinet/[a-z_]+|linux/[a-z_]+"
    "windows|winbase|winnt|winerror|winioctl|winsock2?|ws2tcpip|io|direct|process|shlobj|shellapi|shlwapi"
    "objbase|aclapi|sddl|lmcons|userenv|wincred|knownfolders|tlhelp32|psapi|dbghelp")
list(JOIN MENSORIA_SYSTEM_HEADERS "|" MENSORIA_SYSTEM_HEADERS)

# The sources of the program outside system/, relative to root.
function(mensoria_system_seam_sources root out)
    file(GLOB tops LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
    set(sources)
    foreach(top IN LISTS tops)
        if(NOT IS_DIRECTORY ${root}/${top} OR top MATCHES "^(\\.|build)" OR top MATCHES "^(system|tests|bench|fuzz)$"
           OR EXISTS ${root}/${top}/CMakeCache.txt)
            continue()
        endif()
        file(GLOB_RECURSE found RELATIVE ${root} ${root}/${top}/*.cpp ${root}/${top}/*.h)
        list(APPEND sources ${found})
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(mensoria_check_system_seam root)
    mensoria_system_seam_sources(${root} sources)
    set(offenders)
    foreach(source IN LISTS sources)
        # Windows's header names are written in any case (Windows.h, WinSock2.h).
        file(STRINGS ${root}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
        foreach(line IN LISTS lines)
            string(TOLOWER "${line}" line)
            if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(${MENSORIA_SYSTEM_HEADERS})\\.h>")
                list(APPEND offenders "${source}: <${CMAKE_MATCH_1}.h>")
            endif()
        endforeach()
    endforeach()
    if(offenders)
        list(JOIN offenders "\n  " named)
        message(FATAL_ERROR "The operating system's headers are system/'s own: outside system/ the program "
                            "calls the system through system/*.h (Files.h, Durable.h, Locks.h, Memory.h, "
                            "Desktop.h …), which has a POSIX and a Windows implementation. Included by:\n  ${named}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND ROOT)
    mensoria_check_system_seam(${ROOT})
endif()
