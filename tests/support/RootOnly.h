#pragma once
// Test programs whose every test needs root (private mounts, immutable files). Run by an ordinary
// user they are skipped, with one line that says how to run them; CI sets
// MENSORIA_REQUIRE_ROOT_TESTS=1, which turns the skip into a failure, so they are always proved there.
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace RootOnly {

// CTest reports a test program that exits with this code as skipped (SKIP_RETURN_CODE).
constexpr int SkipCode = 77;

// When not root: the exit code the program should end with at once (skip, or failure under CI);
// as root: 0, and the tests run.
inline int exitCodeUnlessRoot(const char* what) {
    if (::geteuid() == 0)
        return 0;
    const char* required = std::getenv("MENSORIA_REQUIRE_ROOT_TESTS");
    if (required && std::string_view(required) == "1") {
        std::fprintf(stderr, "FAIL: %s need root, and MENSORIA_REQUIRE_ROOT_TESTS=1 requires them\n", what);
        return 1;
    }
    std::fprintf(stderr, "SKIPPED: %s need root; run them with: sudo scripts/test\n", what);
    return SkipCode;
}

} // namespace RootOnly
