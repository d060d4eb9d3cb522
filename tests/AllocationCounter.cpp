/*
 * Counts the heap allocations each thread makes, for tests that check code allocates nothing.
 * Without a sanitizer it replaces every global operator new, and under glibc also malloc, calloc,
 * realloc and the aligned C forms. Each of these bumps a thread-local counter and then takes
 * memory from glibc's internal entry points or the plain C allocator. Under a sanitizer, a malloc
 * hook bumps the same counter instead. AllocationCounter records the counter when it is
 * constructed, and count() subtracts that figure; frees are never counted.
 */
#include "AllocationCounter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

// With glibc the C allocation functions are replaced too (JUCE's HeapBlock, and so every
// AudioBuffer, allocates with malloc), through glibc's own entry points. Sanitizers bring
// their own allocator (and with clang their own operator new): there the allocator's hook
// counts every allocation instead.
#if defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer)
  #define ETORK_SANITIZED 1   // clang does not define gcc's __SANITIZE_* macros
 #endif
#endif
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define ETORK_SANITIZED 1
#endif

#if defined (__GLIBC__) && ! defined (ETORK_SANITIZED)
 #define ETORK_COUNT_MALLOC 1
extern "C"
{
    // The replacements forward here rather than to malloc, which under glibc is the counting
    // replacement itself: calling it would count twice or recurse without end.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
}
#else
 #define ETORK_COUNT_MALLOC 0
#endif

#if ETORK_SANITIZED
 #include <sanitizer/allocator_interface.h>
#endif

namespace
{
    // Only ever increases; frees do not lower it, so count() is a number of allocations, not a
    // number of live blocks.
    thread_local long allocationsOnThisThread = 0;
}

#if ! ETORK_SANITIZED
namespace
{

    void* rawMalloc (std::size_t size) noexcept
    {
       #if ETORK_COUNT_MALLOC
        // Going to glibc directly means one operator new counts once, not once more in the
        // replaced malloc.
        return __libc_malloc (size);
       #else
        return std::malloc (size);
       #endif
    }

    void* rawAligned (std::size_t alignment, std::size_t size) noexcept
    {
       #if ETORK_COUNT_MALLOC
        return __libc_memalign (alignment, size);
       #else
        void* p = nullptr;
        // posix_memalign returns 0 on success and leaves p untouched otherwise, so failure yields
        // nullptr.
        return posix_memalign (&p, alignment, size) == 0 ? p : nullptr;
       #endif
    }

    void* allocate (std::size_t size)
    {
        // Counted before the attempt, so a failed allocation still counts.
        ++allocationsOnThisThread;
        // Size 0 becomes 1 so that new of zero bytes still returns a distinct non-null pointer.
        if (void* p = rawMalloc (size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        ++allocationsOnThisThread;
        // Raised to at least pointer size because the aligned allocators reject smaller
        // alignments: align_val_t 4 on a 64-bit build becomes 8.
        const auto align = std::max ((std::size_t) alignment, sizeof (void*));
        if (void* p = rawAligned (align, size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }
}
#endif

#if ETORK_COUNT_MALLOC
extern "C"
{
    void* malloc (std::size_t size) noexcept
    {
        ++allocationsOnThisThread;
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        ++allocationsOnThisThread;
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size) noexcept
    {
        // Every realloc counts, including one that shrinks a block in place.
        ++allocationsOnThisThread;
        return __libc_realloc (p, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        ++allocationsOnThisThread;
        return __libc_memalign (alignment, size);
    }

    void* memalign (std::size_t alignment, std::size_t size) noexcept
    {
        ++allocationsOnThisThread;
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
    {
        // Invalid alignments return EINVAL without counting and leave *result unchanged. For
        // example, 24 is a multiple of 8 on 64-bit, but 24 & 23 is 16, so it is not a power of
        // two.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0 || alignment == 0)
            return EINVAL;
        ++allocationsOnThisThread;
        void* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *result = p;
        return 0;
    }
}
#endif

#if ETORK_SANITIZED
namespace
{
    // The runtime calls this for each allocation it serves; the free hook exists only because both
    // must be installed together.
    void countAllocation (const volatile void*, std::size_t) { ++allocationsOnThisThread; }
    void ignoreFree (const volatile void*) {}
    // The runtime takes both hooks or neither.
    const int hooked = __sanitizer_install_malloc_and_free_hooks (countAllocation, ignoreFree);
}

AllocationCounter::AllocationCounter() noexcept : start (allocationsOnThisThread)
{
    // Without the hook every count would read 0 and every "allocates nothing" would pass.
    if (hooked == 0)
    {
        std::fputs ("AllocationCounter: the sanitizer refused the allocation hook\n", stderr);
        std::abort();
    }
}
#else
AllocationCounter::AllocationCounter() noexcept : start (allocationsOnThisThread) {}
#endif

// The counter read is that of the calling thread, so calling count() on a different thread from
// the constructor mixes two threads' figures.
long AllocationCounter::count() const noexcept { return allocationsOnThisThread - start; }

#if ! ETORK_SANITIZED
// Replacements of every global allocation function of the test runner.
void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms turn bad_alloc into nullptr; the attempt is still counted.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, a); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, a); } catch (...) { return nullptr; }
}

// Every replaced new gets its memory from malloc, memalign or posix_memalign, all of which free
// releases.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
#endif
