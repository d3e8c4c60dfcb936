// Memory for the large arrays of lists and grids that hold a whole archive.
#pragma once
#include <cstddef>
#include <memory>

// Memory for the large arrays of the lists and grids that hold a whole archive: tens or hundreds of
// megabytes, written once from start to end. Taking fresh memory from the system costs one fault a
// 4 KiB page, and on some machines (virtual ones above all) each fault is slow: 64 MiB can take the
// better part of a second. Pieces of 1 MiB and more are therefore mapped on their own, on 2 MiB
// boundaries, and offered to the system for its large pages, which it hands out 512 times fewer at a
// time; they go back to the system as soon as they are freed. Where the system has no large pages
// this is ordinary memory.
namespace LargeMemory {

constexpr std::size_t LargePage = std::size_t(2) << 20;

// Uninitialised memory of the given size (never null: throws std::bad_alloc), freed by release()
// with the same size.
void* allocate(std::size_t bytes);
void release(void* memory, std::size_t bytes) noexcept;

struct Release {
    std::size_t bytes = 0;
    void operator()(char* memory) const noexcept { release(memory, bytes); }
};
using Block = std::unique_ptr<char[], Release>;
inline Block block(std::size_t bytes) {
    return Block(static_cast<char*>(allocate(bytes)), Release{bytes});
}

// Gives the end of a block back to the system, keeping its first bytes (at least 1 MiB of it).
void shrink(Block& block, std::size_t bytes) noexcept;

// For std::vector: the same memory for vectors that grow large.
template <class T> struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(LargeMemory::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { release(p, n * sizeof(T)); }
    template <class U> bool operator==(const Allocator<U>&) const noexcept { return true; }
};

} // namespace LargeMemory
