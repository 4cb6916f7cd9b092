#pragma once
// Size-class slab allocation for scene objects, components and routine frames: objects
// of one size sit side by side in creation order, so a frame phase walks memory in
// order instead of hopping across the heap. Under the address sanitizer it is plain
// new/delete, so use-after-free stays detectable.
#include <cstddef>

namespace fen::Pool {
void* Allocate(std::size_t size);
void Free(void* p, std::size_t size) noexcept;
// Puts each size's free slots back in address order, so objects made after a teardown
// sit side by side in creation order again instead of in the order the old ones went.
void SortFreeLists();
} // namespace fen::Pool
