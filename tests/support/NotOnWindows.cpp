// Stands in, in the Windows build, for a test program whose cases stand on what only POSIX has
// (private mounts, fork, stand-ins for the C library's calls): it says why and counts as skipped.
#include <cstdio>

int main() {
    std::printf("SKIP   : not on Windows: %s\n", MENSORIA_NOT_ON_WINDOWS);
    return 77;
}
