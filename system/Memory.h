#pragma once
// Large anonymous memory straight from the system: pieces of megabytes, on large-page boundaries
// and offered for the system's large pages where it has them, given back the moment they are freed.
#include <cstddef>

namespace Sys {

constexpr std::size_t LargePage = std::size_t(2) << 20;

// At least bytes (rounded up to whole large pages), cleared to zero; nullptr when the system refuses.
void* mapLarge(std::size_t bytes);
// Gives back what mapLarge(bytes) returned.
void unmapLarge(void* memory, std::size_t bytes) noexcept;
// Gives back the pages of a piece mapLarge(held) returned past its first keep bytes; the piece is
// then released with unmapLarge(memory, keep).
void trimLarge(void* memory, std::size_t held, std::size_t keep) noexcept;

} // namespace Sys
