/*
 * Keeps one aligned block of vectors. The constructor, resize and reserve all go through allocate,
 * which frees the old block before it asks for a new one, so a failed request leaves the buffer
 * empty instead of holding stale storage. Moves swap with a buffer that starts empty.
 */
#include "SSE2Buffer.h"

#include <new>
#include <utility>

SSE2Buffer::SSE2Buffer (int n)
{
    resize (n);
}

SSE2Buffer::~SSE2Buffer()
{
    ::operator delete[] (storage, std::align_val_t (alignof (Vec2d)));
}

SSE2Buffer::SSE2Buffer (SSE2Buffer&& other) noexcept
{
    swapWith (other);
}

SSE2Buffer& SSE2Buffer::operator= (SSE2Buffer&& other) noexcept
{
    // The previous contents move into a local that frees them on return, and the swap then leaves
    // other empty.
    SSE2Buffer old (std::move (*this));
    swapWith (other);
    return *this;
}

bool SSE2Buffer::allocate (int n)
{
    ::operator delete[] (storage, std::align_val_t (alignof (Vec2d)));
    storage = nullptr;
    count = cap = 0;
    // Vec2d is trivially constructible: raw aligned storage is all it needs.
    storage = static_cast<Vec2d*> (::operator new[] (sizeof (Vec2d) * (size_t) n,
                                                      std::align_val_t (alignof (Vec2d)), std::nothrow));
    if (storage == nullptr)
        return false;
    cap = n;
    return true;
}

bool SSE2Buffer::resize (int n)
{
    if (n < 0)
        n = 0;
    if (n > cap && ! allocate (n))
        return false;
    count = n;
    return true;
}

bool SSE2Buffer::reserve (int n)
{
    if (n <= cap)
        return true;
    // allocate zeroes the count, so it is kept and put back: with count 64 and cap 64, reserve
    // (128) gives count 64 over fresh, unset storage.
    const int keepCount = count;
    if (! allocate (n))
        return false;
    count = keepCount;
    return true;
}

void SSE2Buffer::swapWith (SSE2Buffer& other) noexcept
{
    std::swap (count, other.count);
    std::swap (cap, other.cap);
    std::swap (storage, other.storage);
}

void SSE2Buffer::clear() noexcept
{
    for (int i = 0; i < count; ++i)
        storage[i] = Vec2d::zero();
}
