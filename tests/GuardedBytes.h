#pragma once

#include <cstring>
#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>

/** A copy of some bytes placed at the very end of readable memory, with a page after them
    that cannot be read: code that reads even one byte past them faults at once, in any
    build, where a read past an ordinary buffer would go unnoticed.

        const GuardedBytes chunk (bytes, size);
        XmlReading::parseBinary (chunk.data(), chunk.size());
*/
class GuardedBytes
{
public:
    GuardedBytes (const void* source, size_t size) : numBytes (size)
    {
        const auto page = (size_t) ::sysconf (_SC_PAGESIZE);
        readablePages = (size + page - 1) / page * page;
        mappedBytes = readablePages + page;
        auto* mapped = ::mmap (nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::runtime_error ("mmap failed");
        base = static_cast<char*> (mapped);
        if (::mprotect (base + readablePages, page, PROT_NONE) != 0)
            throw std::runtime_error ("mprotect failed");
        std::memcpy (base + readablePages - size, source, size);
    }

    ~GuardedBytes() { ::munmap (base, mappedBytes); }

    GuardedBytes (const GuardedBytes&) = delete;
    GuardedBytes& operator= (const GuardedBytes&) = delete;

    const void* data() const noexcept { return base + readablePages - numBytes; }
    size_t size() const noexcept { return numBytes; }

private:
    char* base = nullptr;
    size_t numBytes, readablePages = 0, mappedBytes = 0;
};
