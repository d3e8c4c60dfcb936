/*
 * Maps requests of 1 MiB and more through the system and leaves smaller ones to malloc; the size
 * alone tells release() which way to free, so it must match the block's current size.
 */
#include "platform/LargeMemory.h"
#include "system/Memory.h"

#include <cstdlib>
#include <new>

namespace LargeMemory {

namespace {
constexpr std::size_t Large = std::size_t(1) << 20;
static_assert(LargePage == Sys::LargePage);
} // namespace

void* allocate(std::size_t bytes) {
    if (bytes >= Large) {
        void* mapped = Sys::mapLarge(bytes);
        if (!mapped)
            throw std::bad_alloc();
        return mapped;
    }
    // malloc(0) may return null, which would pass for a failure.
    void* memory = std::malloc(bytes ? bytes : 1);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

void shrink(Block& block, std::size_t bytes) noexcept {
    std::size_t& held = block.get_deleter().bytes;
    // Cut from 8 MiB to 300 KiB, a block keeps 1 MiB; a smaller recorded size would send mapped
    // memory to free().
    bytes = bytes < Large ? Large : bytes; // mapped memory stays mapped memory
    if (!block || held < Large || bytes >= held)
        return;
    Sys::trimLarge(block.get(), held, bytes);
    held = bytes;
}

void release(void* memory, std::size_t bytes) noexcept {
    if (!memory)
        return;
    if (bytes >= Large) {
        Sys::unmapLarge(memory, bytes);
        return;
    }
    std::free(memory);
}

} // namespace LargeMemory
