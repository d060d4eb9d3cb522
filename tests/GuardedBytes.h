#pragma once

#include <cstring>
#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>

/** Memory placed at the very end of pages of its own, with a page on either side that
    cannot be touched: code that reads or writes even one byte past its end faults at once,
    in any build, where it would go unnoticed past an ordinary buffer; so does code that
    goes a page before its start. The bytes between the first page's start and the memory
    (its slack) hold a pattern, so that a write just before the start shows as well.

        GuardedPages samples (frames * sizeof (float));
        samples.setWritable (false); // from here on a write faults too
*/
class GuardedPages
{
public:
    explicit GuardedPages (size_t size) : numBytes (size)
    {
        page = (size_t) ::sysconf (_SC_PAGESIZE);
        usablePages = (size + page - 1) / page * page;
        mappedBytes = usablePages + 2 * page;
        auto* mapped = ::mmap (nullptr, mappedBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::runtime_error ("mmap failed");
        base = static_cast<char*> (mapped);
        setWritable (true);
        std::memset (base + page, slackPattern, usablePages - size);
    }

    ~GuardedPages() { ::munmap (base, mappedBytes); }

    GuardedPages (const GuardedPages&) = delete;
    GuardedPages& operator= (const GuardedPages&) = delete;

    void* data() const noexcept { return base + page + usablePages - numBytes; }
    size_t size() const noexcept { return numBytes; }

    /** Read-only (false) or writable again (true). */
    void setWritable (bool writable)
    {
        if (usablePages > 0 && ::mprotect (base + page, usablePages, PROT_READ | (writable ? PROT_WRITE : 0)) != 0)
            throw std::runtime_error ("mprotect failed");
    }

    /** False once anything wrote into the slack in front of the memory. */
    bool slackIsIntact() const noexcept
    {
        for (auto* b = base + page; b < static_cast<char*> (data()); ++b)
            if (*b != slackPattern)
                return false;
        return true;
    }

    enum class Place { elsewhere, guardBefore, memory, guardAfter };

    /** Where an address lies: in a guard page, in the memory or its slack, or elsewhere. */
    Place locate (const void* address) const noexcept
    {
        const auto* a = static_cast<const char*> (address);
        if (a < base || a >= base + mappedBytes)
            return Place::elsewhere;
        return a < base + page ? Place::guardBefore : a < base + page + usablePages ? Place::memory : Place::guardAfter;
    }

private:
    static constexpr char slackPattern = (char) 0xa5;
    char* base = nullptr;
    size_t numBytes, page = 0, usablePages = 0, mappedBytes = 0;
};

/** A copy of some bytes on guarded pages (GuardedPages): code that reads even one byte past
    them faults at once.

        const GuardedBytes chunk (bytes, size);
        XmlReading::parseBinary (chunk.data(), chunk.size());
*/
class GuardedBytes
{
public:
    GuardedBytes (const void* source, size_t size) : pages (size) { std::memcpy (pages.data(), source, size); }

    const void* data() const noexcept { return pages.data(); }
    size_t size() const noexcept { return pages.size(); }

private:
    GuardedPages pages;
};
