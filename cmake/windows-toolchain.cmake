# Cross-building for 64-bit Windows with MinGW-w64 (GCC, POSIX threads: std::thread and
# std::mutex need them), inside the Debian 13 root that scripts/windows-toolchain makes.
# Qt for Windows, zlib, SQLite and libxlsxwriter live under one prefix there; everything is
# looked up in it and in MinGW's own folder, never among the build machine's Linux libraries.
# Programs (moc, rcc, uic, qsb, lrelease) are the root's Linux ones.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(MENSORIA_WINDOWS_PREFIX /opt/windows-x64 CACHE PATH "Qt and the libraries for Windows")

set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH ${MENSORIA_WINDOWS_PREFIX} /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config (libxlsxwriter, zlib) reads the prefix's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} ${MENSORIA_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
