/*
 * Tests how SSE2Buffer manages its storage: size versus capacity, when resize and reserve
 * allocate, 16-byte alignment, swap and move handing over the same pointer, and clear zeroing only
 * the vectors in use. An AllocationCounter is created just before the calls under test, so each
 * test can assert exactly how many heap allocations those calls made. Shrinking, growing back
 * within the capacity, reserving less than the capacity, swapping and moving are all expected to
 * allocate nothing.
 */
#include "dsp/SSE2Buffer.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
    // True when the address is a multiple of 16, the alignment that aligned SSE2 loads and stores
    // of two doubles require.
    bool aligned16 (const void* p) { return reinterpret_cast<std::uintptr_t> (p) % 16 == 0; }

    TEST (SSE2Buffer, AnEmptyBufferHasNoStorageUntilItIsResized)
    {
        // A size of 0 makes no allocation: data stays null, and capacity is 0 until something is
        // requested.
        SSE2Buffer b (0);
        EXPECT_EQ (b.data(), nullptr);
        EXPECT_EQ (b.size(), 0);
        EXPECT_EQ (b.capacity(), 0);

        AllocationCounter allocations;
        // The first resize allocates exactly once, and the capacity is exactly the size asked for,
        // 1, with no rounding up.
        ASSERT_TRUE (b.resize (1));
        EXPECT_EQ (allocations.count(), 1);
        EXPECT_NE (b.data(), nullptr);
        EXPECT_EQ (b.size(), 1);
        EXPECT_EQ (b.capacity(), 1);
    }

    TEST (SSE2Buffer, ShrinkingAndGrowingBackWithinTheCapacityKeepsTheStorage)
    {
        SSE2Buffer b (100);
        ASSERT_TRUE (aligned16 (b.data()));
        // Each vector holds its own index, so the check at index 99 later shows that shrinking and
        // growing back neither moved nor cleared the vectors past the smaller size.
        for (int i = 0; i < 100; ++i)
            b[i] = Vec2d::broadcast (i);
        Vec2d* storage = b.data();

        AllocationCounter allocations;
        // Shrinking lowers only the size; the capacity stays at 100 and the storage is kept.
        b.resize (10);
        EXPECT_EQ (b.size(), 10);
        EXPECT_EQ (b.capacity(), 100);
        b.resize (100);
        EXPECT_EQ (allocations.count(), 0);
        EXPECT_EQ (b.data(), storage);
        EXPECT_EQ (b[99].get0(), 99.0); // nothing was touched
    }

    TEST (SSE2Buffer, GrowingBeyondTheCapacityReplacesTheStorage)
    {
        SSE2Buffer b (4);
        // The size is made smaller than the capacity first, so the growth starts from a count
        // below the capacity. The new capacity is exactly the 1000 requested, not some multiple of
        // the old 4.
        b.resize (2);
        AllocationCounter allocations;
        b.resize (1000);
        EXPECT_EQ (allocations.count(), 1);
        EXPECT_EQ (b.capacity(), 1000);
        EXPECT_EQ (b.size(), 1000);
        EXPECT_TRUE (aligned16 (b.data()));
        b[999] = Vec2d (1.0, 2.0); // the whole new storage is writable
        EXPECT_EQ (b[999].get1(), 2.0);
    }

    TEST (SSE2Buffer, ReserveGrowsTheCapacityButNotTheCount)
    {
        SSE2Buffer b (3);
        // reserve raises the capacity to 50 but leaves the size at 3.
        b.reserve (50);
        EXPECT_EQ (b.size(), 3);
        EXPECT_EQ (b.capacity(), 50);
        AllocationCounter allocations;
        b.resize (50);
        // Reserving less than the current capacity of 50 does nothing and allocates nothing.
        b.reserve (20);
        EXPECT_EQ (allocations.count(), 0);
        EXPECT_EQ (b.capacity(), 50);
    }

    TEST (SSE2Buffer, SwapExchangesEverythingWithoutAllocating)
    {
        SSE2Buffer a (8), b (3);
        a[0] = Vec2d::broadcast (1.0);
        b[0] = Vec2d::broadcast (2.0);
        Vec2d* pa = a.data();
        Vec2d* pb = b.data();

        AllocationCounter allocations;
        // Swap exchanges the pointers, the sizes and the capacities, so a takes b's 3 and b takes
        // a's 8.
        a.swapWith (b);
        EXPECT_EQ (allocations.count(), 0);
        EXPECT_EQ (a.data(), pb);
        EXPECT_EQ (b.data(), pa);
        EXPECT_EQ (a.size(), 3);
        EXPECT_EQ (a.capacity(), 3);
        EXPECT_EQ (b.size(), 8);
        EXPECT_EQ (a[0].get0(), 2.0);
    }

    TEST (SSE2Buffer, MovingHandsOverTheStorage)
    {
        SSE2Buffer a (5);
        Vec2d* p = a.data();
        SSE2Buffer b (std::move (a));
        EXPECT_EQ (b.data(), p);
        EXPECT_EQ (b.size(), 5);
        // A moved-from buffer is left with null data and a size of 0.
        EXPECT_EQ (a.data(), nullptr);
        EXPECT_EQ (a.size(), 0);

        SSE2Buffer c (2);
        // Move assignment into a buffer that already owns storage for 2 takes over the source's
        // pointer and its capacity of 5.
        c = std::move (b);
        EXPECT_EQ (c.data(), p);
        EXPECT_EQ (c.capacity(), 5);
    }

    TEST (SSE2Buffer, ClearZeroesTheVectorsInUse)
    {
        SSE2Buffer b (4);
        for (int i = 0; i < 4; ++i)
            b[i] = Vec2d::broadcast (7.0);
        // clear works from the size, not the capacity. After resizing to 3, only indices 0 to 2
        // are zeroed, and index 3, read through the raw pointer, still holds 7.
        b.resize (3);
        b.clear();
        EXPECT_EQ (b[0].get0(), 0.0);
        EXPECT_EQ (b[2].get1(), 0.0);
        EXPECT_EQ (b.data()[3].get0(), 7.0); // beyond the count: untouched
    }
}
