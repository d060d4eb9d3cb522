#pragma once

#include "Vec2d.h"

/** An owned array of two-lane vectors in 16-byte-aligned storage, so that every access
    can be an aligned vector load or store. The buffer never initialises its contents:
    users write what they need.

    Growing never copies (old contents are dropped) and the capacity never shrinks, so
    sizing a buffer once for the largest block keeps later resizes allocation-free. */
class SSE2Buffer
{
public:
    /** Allocates n vectors (contents undefined) when n > 0. */
    explicit SSE2Buffer (int n = 0);
    ~SSE2Buffer();

    SSE2Buffer (SSE2Buffer&& other) noexcept;
    SSE2Buffer& operator= (SSE2Buffer&& other) noexcept;
    SSE2Buffer (const SSE2Buffer&) = delete;
    SSE2Buffer& operator= (const SSE2Buffer&) = delete;

    /** Sets the count to n, replacing the storage (contents not kept) when the capacity is
        smaller. Returns false if that allocation failed; the buffer is then empty. */
    bool resize (int n);

    /** Makes the capacity at least n without changing the count (contents not kept when
        it grows). Returns false if the allocation failed; the buffer is then empty. */
    bool reserve (int n);

    /** Exchanges count, capacity and storage with another buffer; never allocates. */
    void swapWith (SSE2Buffer& other) noexcept;

    /** Sets the first `size()` vectors to zero. */
    void clear() noexcept;

    int size() const noexcept     { return count; }
    int capacity() const noexcept { return cap; }
    Vec2d* data() noexcept             { return storage; }
    const Vec2d* data() const noexcept { return storage; }
    Vec2d& operator[] (int i) noexcept             { return storage[i]; }
    const Vec2d& operator[] (int i) const noexcept { return storage[i]; }

private:
    bool allocate (int n);

    int count = 0;           // vectors in use, 0 .. cap
    int cap = 0;             // vectors the storage holds
    Vec2d* storage = nullptr; // 16-byte aligned, or null
};

/** The two-lane constants the signal-processing code shares. */
namespace vec2
{
    inline Vec2d one() noexcept   { return Vec2d::broadcast (1.0); }
    inline Vec2d two() noexcept   { return Vec2d::broadcast (2.0); }
    inline Vec2d half() noexcept  { return Vec2d::broadcast (0.5); }
    inline Vec2d three() noexcept { return Vec2d::broadcast (3.0); }
    inline Vec2d six() noexcept   { return Vec2d::broadcast (6.0); }
    /** The floor of levels that are later taken to a logarithm. */
    inline Vec2d tiny() noexcept  { return Vec2d::broadcast (1e-200); }
}
