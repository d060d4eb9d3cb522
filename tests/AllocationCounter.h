#pragma once

/** Counts heap allocations made by the current thread while it is alive: every form of
    operator new, and with glibc malloc, calloc, realloc and the aligned forms too (JUCE's
    HeapBlock, behind every AudioBuffer, allocates with malloc). The test runner replaces
    those functions with counting versions, so any test can check that a piece of code
    allocates nothing:

        AllocationCounter allocations;
        renderer.upsampleBlock (in, out);
        EXPECT_EQ (allocations.count(), 0);

    Only the constructing thread's allocations count, so JUCE's own threads do not
    disturb the figure. */
class AllocationCounter
{
public:
    AllocationCounter() noexcept;

    /** Allocations made by this thread since construction. */
    long count() const noexcept;

private:
    long start;
};
