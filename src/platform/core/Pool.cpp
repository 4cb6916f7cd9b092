/*
 * Hands out small blocks from per-size free lists and chunks, and passes other sizes to operator
 * new. Allocate and Free derive the size class from the byte count, so Free needs the same size
 * that Allocate was given. One mutex guards all classes, and chunks are not returned to the
 * system.
 */
#include "platform/core/Pool.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define FEN_POOL_DISABLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define FEN_POOL_DISABLED 1
#endif
#endif

namespace fen::Pool {

#ifndef FEN_POOL_DISABLED
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 1024;
constexpr std::size_t kPerChunk = 64; // a multiple of kLine / kGranule, as aligned_alloc asks
constexpr std::size_t kLine = 64;

// Stored inside the freed block itself, so a free list takes no extra memory.
struct FreeNode {
    FreeNode* next;
};

struct SizeClass {
    FreeNode* free = nullptr;
    char* bump = nullptr;
    std::size_t left = 0;
};

struct Pools {
    std::mutex mutex;
    // Indexed by granule count: 1024 bytes use entry 64, hence the extra one, and entry 0 stays
    // unused.
    SizeClass classes[kMaxPooled / kGranule + 1];
};

Pools& P() {
    static Pools* p = new Pools(); // never destroyed: objects may outlive static destruction order
    return *p;
}

} // namespace
#endif

void* Allocate(std::size_t size) {
#ifndef FEN_POOL_DISABLED
    if (size > 0 && size <= kMaxPooled) {
        // Rounds up to whole granules: 40 bytes become 48, class 3, whose chunk is 48 * 64 = 3072
        // bytes.
        std::size_t rounded = (size + kGranule - 1) / kGranule * kGranule;
        Pools& p = P();
        std::lock_guard lock(p.mutex);
        SizeClass& c = p.classes[rounded / kGranule];
        // Freed blocks are reused last in, first out, before the chunk is cut further.
        if (c.free) {
            FreeNode* n = c.free;
            c.free = n->next;
            return n;
        }
        if (c.left == 0) {
            // Chunks start on a cache line, so a 64-byte object (a small routine frame, say)
            // sits on one line instead of two.
            c.bump = static_cast<char*>(std::aligned_alloc(kLine, rounded * kPerChunk));
            if (!c.bump)
                throw std::bad_alloc();
            c.left = kPerChunk;
        }
        void* out = c.bump;
        c.bump += rounded;
        --c.left;
        return out;
    }
#endif
    return ::operator new(size);
}

void Free(void* ptr, std::size_t size) noexcept {
    (void)size;
    if (!ptr)
        return;
#ifndef FEN_POOL_DISABLED
    if (size > 0 && size <= kMaxPooled) {
        std::size_t rounded = (size + kGranule - 1) / kGranule * kGranule;
        Pools& p = P();
        std::lock_guard lock(p.mutex);
        SizeClass& c = p.classes[rounded / kGranule];
        auto* n = static_cast<FreeNode*>(ptr);
        n->next = c.free;
        c.free = n;
        return;
    }
#endif
    ::operator delete(ptr);
}

void SortFreeLists() {
#ifndef FEN_POOL_DISABLED
    Pools& p = P();
    std::lock_guard lock(p.mutex);
    std::vector<FreeNode*> nodes;
    for (SizeClass& c : p.classes) {
        nodes.clear();
        for (FreeNode* n = c.free; n; n = n->next)
            nodes.push_back(n);
        if (nodes.size() < 2)
            continue;
        // std::less gives a total order even for pointers into different chunks, which a plain <
        // does not promise.
        std::sort(nodes.begin(), nodes.end(), std::less<FreeNode*>());
        for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
            nodes[i]->next = nodes[i + 1];
        // The last node may have pointed at another one before sorting; without this the list
        // could loop.
        nodes.back()->next = nullptr;
        c.free = nodes.front();
    }
#endif
}

} // namespace fen::Pool
