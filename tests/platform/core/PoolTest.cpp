#include "platform/core/Pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolDisabled = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kPoolDisabled = true;
#else
constexpr bool kPoolDisabled = false;
#endif
#else
constexpr bool kPoolDisabled = false;
#endif

// A teardown frees objects in whatever order it meets them; what is made next should
// still sit in address order, as a fresh slab hands it out.
TEST(PoolTest, SlotsFreedOutOfOrderComeBackInAddressOrderAfterSorting) {
    if (kPoolDisabled)
        GTEST_SKIP() << "plain new/delete under the sanitizers";
    constexpr std::size_t kSize = 1000; // a size class nothing else here uses
    constexpr int kCount = 300;         // several slabs
    std::vector<void*> blocks;
    for (int i = 0; i < kCount; ++i)
        blocks.push_back(fen::Pool::Allocate(kSize));
    // Every third, then the rest backwards: neither creation nor address order.
    std::vector<void*> order;
    for (int i = 0; i < kCount; i += 3)
        order.push_back(blocks[static_cast<size_t>(i)]);
    for (int i = kCount - 1; i >= 0; --i)
        if (i % 3 != 0)
            order.push_back(blocks[static_cast<size_t>(i)]);
    for (void* b : order)
        fen::Pool::Free(b, kSize);

    fen::Pool::SortFreeLists();
    std::vector<void*> again;
    for (int i = 0; i < kCount; ++i)
        again.push_back(fen::Pool::Allocate(kSize));
    EXPECT_TRUE(std::is_sorted(again.begin(), again.end(), std::less<void*>()));
    for (void* p : again)
        fen::Pool::Free(p, kSize);
}

} // namespace
