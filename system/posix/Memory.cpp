// Large memory through mmap, cut down to large-page boundaries and offered for transparent huge pages.
#include "system/Memory.h"

#include <cstdint>
#include <sys/mman.h>

namespace Sys {

namespace {
std::size_t rounded(std::size_t bytes) {
    return (bytes + LargePage - 1) / LargePage * LargePage;
}
} // namespace

void* mapLarge(std::size_t bytes) {
    // One large page more than needed, cut down to the part on large-page boundaries.
    const std::size_t size = rounded(bytes);
    void* mapped = ::mmap(nullptr, size + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + LargePage - 1) / LargePage * LargePage;
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::size_t tail = start + LargePage - aligned)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE); // a request: refused, small pages serve
#endif
    return reinterpret_cast<void*>(aligned);
}

void unmapLarge(void* memory, std::size_t bytes) noexcept {
    ::munmap(memory, rounded(bytes));
}

void trimLarge(void* memory, std::size_t held, std::size_t keep) noexcept {
    if (rounded(keep) < rounded(held))
        ::munmap(static_cast<char*>(memory) + rounded(keep), rounded(held) - rounded(keep));
}

} // namespace Sys
