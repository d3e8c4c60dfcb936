#include "platform/LargeMemory.h"

#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace LargeMemory {

void* allocate(std::size_t bytes) {
    constexpr std::size_t Large = std::size_t(1) << 20;
    void* memory = nullptr;
    if (bytes >= Large) {
        const std::size_t rounded = (bytes + LargePage - 1) / LargePage * LargePage;
        memory = std::aligned_alloc(LargePage, rounded);
#ifdef MADV_HUGEPAGE
        if (memory)
            madvise(memory, rounded, MADV_HUGEPAGE); // a hint: refused, it changes nothing
#endif
    } else {
        memory = std::malloc(bytes ? bytes : 1);
    }
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

void release(void* memory) noexcept {
    std::free(memory);
}

} // namespace LargeMemory
