// Large memory through VirtualAlloc. Windows hands out large pages only to a program granted the
// right to lock memory, which an ordinary user is not: these are ordinary pages, taken and given
// back in one piece.
#include "system/Memory.h"

#include <windows.h>

namespace Sys {

namespace {
std::size_t rounded(std::size_t bytes) {
    return (bytes + LargePage - 1) / LargePage * LargePage;
}
} // namespace

void* mapLarge(std::size_t bytes) {
    return VirtualAlloc(nullptr, rounded(bytes), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void unmapLarge(void* memory, std::size_t) noexcept {
    VirtualFree(memory, 0, MEM_RELEASE);
}

void trimLarge(void* memory, std::size_t held, std::size_t keep) noexcept {
    if (rounded(keep) < rounded(held))
        VirtualFree(static_cast<char*>(memory) + rounded(keep), rounded(held) - rounded(keep), MEM_DECOMMIT);
}

} // namespace Sys
