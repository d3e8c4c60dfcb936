// Memory for the large arrays of lists and grids that hold a whole archive.
#include "platform/LargeMemory.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace LargeMemory {

namespace {
constexpr std::size_t Large = std::size_t(1) << 20;

std::size_t rounded(std::size_t bytes) {
    return (bytes + LargePage - 1) / LargePage * LargePage;
}
} // namespace

void* allocate(std::size_t bytes) {
#ifdef __linux__
    if (bytes >= Large) {
        // A mapping one large page longer than needed, cut down to the aligned part.
        const std::size_t size = rounded(bytes);
        void* mapped = mmap(nullptr, size + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = (start + LargePage - 1) / LargePage * LargePage;
        if (aligned > start)
            munmap(mapped, aligned - start);
        if (const std::size_t tail = start + LargePage - aligned)
            munmap(reinterpret_cast<void*>(aligned + size), tail);
#ifdef MADV_HUGEPAGE
        madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE); // a hint: refused, it changes nothing
#endif
        return reinterpret_cast<void*>(aligned);
    }
#endif
    void* memory = std::malloc(bytes ? bytes : 1);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

void shrink(Block& block, std::size_t bytes) noexcept {
    std::size_t& held = block.get_deleter().bytes;
    bytes = bytes < Large ? Large : bytes; // mapped memory stays mapped memory
    if (!block || held < Large || bytes >= held)
        return;
#ifdef __linux__
    if (rounded(bytes) < rounded(held))
        munmap(block.get() + rounded(bytes), rounded(held) - rounded(bytes));
#endif
    held = bytes;
}

void release(void* memory, std::size_t bytes) noexcept {
    if (!memory)
        return;
#ifdef __linux__
    if (bytes >= Large) {
        munmap(memory, rounded(bytes));
        return;
    }
#endif
    std::free(memory);
}

} // namespace LargeMemory
