#include "ReplacingFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    //==============================================================================
    // The named unfinished file that a signal deletes. One at a time: a program writes one
    // output. `claimed` is taken before the name is written, `pending` set once it is.
    char pendingName[PATH_MAX];
    std::atomic<bool> claimed { false }, pending { false };
    static_assert (std::atomic<bool>::is_always_lock_free, "read in a signal handler");

    constexpr int stoppingSignals[] = { SIGINT, SIGTERM, SIGHUP, SIGXFSZ };

    /** True when this file is the one a signal deletes now. */
    bool registerPending (const juce::File& file)
    {
        const juce::String path = file.getFullPathName();
        if ((size_t) path.getNumBytesAsUTF8() >= sizeof (pendingName) || claimed.exchange (true))
            return false;
        std::memcpy (pendingName, path.toRawUTF8(), path.getNumBytesAsUTF8() + 1);
        pending.store (true);
        return true;
    }

    void unregisterPending (bool& registered)
    {
        if (std::exchange (registered, false))
        {
            pending.store (false);
            claimed.store (false);
        }
    }

    extern "C" void removePendingAndStop (int signal)
    {
        if (pending.load())
            ::unlink (pendingName);
        // Ends the program as the signal would have: it is delivered again once this returns.
        ::signal (signal, SIG_DFL);
        ::raise (signal);
    }

    /** The descriptor's name in /proc, through which a file without a name gets one. */
    struct ProcPath
    {
        explicit ProcPath (int descriptor) { std::snprintf (text, sizeof (text), "/proc/self/fd/%d", descriptor); }
        char text[32];
    };

    juce::String describe (int error)
    {
        return juce::String (std::strerror (error));
    }

    /** Writes a descriptor through a buffer of its own, from the start of the file; the
        first failure is kept in `error`, and every later write or seek fails. */
    class DescriptorStream final : public juce::OutputStream
    {
    public:
        DescriptorStream (int fd, int& firstError, bool& isOpen) : descriptor (fd), error (firstError), open (isOpen)
        {
            open = true;
        }

        ~DescriptorStream() override
        {
            drain();
            open = false;
        }

        void flush() override { drain(); }
        juce::int64 getPosition() override { return start + (juce::int64) used; }

        bool setPosition (juce::int64 position) override
        {
            if (! drain())
                return false;
            if (::lseek (descriptor, (off_t) position, SEEK_SET) != (off_t) position)
                return failed (errno);
            start = position;
            return true;
        }

        bool write (const void* data, size_t size) override
        {
            if (error != 0)
                return false;
            if (used + size > sizeof (buffer))
            {
                if (! drain())
                    return false;
                if (size >= sizeof (buffer))
                    return writeAll (static_cast<const char*> (data), size);
            }
            std::memcpy (buffer + used, data, size);
            used += size;
            return true;
        }

    private:
        bool drain() { return writeAll (buffer, std::exchange (used, (size_t) 0)); }

        bool writeAll (const char* data, size_t size)
        {
            if (error != 0)
                return false;
            while (size > 0)
            {
                const auto written = ::write (descriptor, data, size);
                if (written < 0 && errno == EINTR)
                    continue;
                if (written <= 0)
                    return failed (written < 0 ? errno : EIO);
                data += written;
                size -= (size_t) written;
                start += written;
            }
            return true;
        }

        bool failed (int cause)
        {
            if (error == 0)
                error = cause;
            return false;
        }

        const int descriptor;
        int& error;
        bool& open;
        juce::int64 start = 0;      // where the buffer's first byte goes in the file
        size_t used = 0;
        char buffer[1 << 16];
    };
}

//==============================================================================
ReplacingFile::~ReplacingFile()
{
    discard();
}

juce::String ReplacingFile::findTarget (const juce::File& name, juce::File& found)
{
    auto file = name;
    for (int links = 0;; ++links)
    {
        struct stat info {};
        if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        {
            found = file; // a file yet to be made (or an error that creating it will report)
            return {};
        }
        if (S_ISDIR (info.st_mode))
            return "it is a folder";
        if (S_ISREG (info.st_mode))
        {
            found = file;
            return {};
        }
        if (! S_ISLNK (info.st_mode))
            return "it is not a regular file (a device, a pipe or a socket)";
        if (links == 40)
            return "it is a symbolic link, and so is what it names, more than 40 times";

        char text[PATH_MAX];
        const auto length = ::readlink (file.getFullPathName().toRawUTF8(), text, sizeof (text));
        if (length < 0 || length == (ssize_t) sizeof (text))
            return "it is a symbolic link that cannot be read";
        const auto to = juce::String::fromUTF8 (text, (int) length);
        file = to.startsWithChar ('/') ? juce::File (to) : file.getParentDirectory().getChildFile (to);
    }
}

juce::String ReplacingFile::open (const juce::File& name, bool mayBeUnnamed)
{
    discard();
    firstError = 0;
    if (auto error = findTarget (name, target); error.isNotEmpty())
        return error;

    struct stat existing {};
    const bool replaces = ::stat (target.getFullPathName().toRawUTF8(), &existing) == 0;

    unnamed = false;
    if (mayBeUnnamed)
    {
        descriptor = ::open (target.getParentDirectory().getFullPathName().toRawUTF8(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // It gets its name through /proc: without /proc, or where the file system has no
        // such files, it is made with a name.
        unnamed = descriptor >= 0 && ::access (ProcPath (descriptor).text, F_OK) == 0;
        if (descriptor >= 0 && ! unnamed)
            ::close (std::exchange (descriptor, -1));
    }
    if (! unnamed)
        if (auto error = openNamed(); error.isNotEmpty())
            return error;

    if (replaces && ::fchmod (descriptor, existing.st_mode & 0777) != 0)
        return fail ("cannot give the new file the permissions of the old", errno);
    return {};
}

juce::String ReplacingFile::openNamed()
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        named = freshName();
        // Registered before it exists: a signal before it is made finds nothing to delete.
        registered = registerPending (named);
        descriptor = ::open (named.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0)
            return {};
        const int error = errno;
        unregisterPending (registered);
        named = juce::File();
        if (error != EEXIST)
            return fail ("cannot create a file in its folder", error);
    }
    return fail ("cannot create a file in its folder", EEXIST);
}

juce::File ReplacingFile::freshName() const
{
    return target.getSiblingFile (target.getFileNameWithoutExtension() + "_temp"
                                  + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()) + target.getFileExtension());
}

std::unique_ptr<juce::OutputStream> ReplacingFile::createStream()
{
    jassert (descriptor >= 0 && ! streamOpen);
    return std::make_unique<DescriptorStream> (descriptor, firstError, streamOpen);
}

juce::String ReplacingFile::failure() const
{
    return firstError != 0 ? describe (firstError) : juce::String();
}

juce::String ReplacingFile::commit()
{
    jassert (descriptor >= 0 && ! streamOpen);
    if (firstError != 0)
        return fail ({}, firstError);
    if (::fsync (descriptor) != 0)
        return fail ("cannot put it on the disk", errno);

    if (unnamed)
    {
        // Named only now, beside the target, and moved over it as a named file is.
        for (int attempt = 0; named == juce::File(); ++attempt)
        {
            const auto candidate = freshName();
            registered = registerPending (candidate);
            if (::linkat (AT_FDCWD, ProcPath (descriptor).text, AT_FDCWD, candidate.getFullPathName().toRawUTF8(), AT_SYMLINK_FOLLOW) == 0)
                named = candidate;
            else
            {
                const int error = errno;
                unregisterPending (registered);
                if (error != EEXIST || attempt == 100)
                    return fail ("cannot give the new file a name", error);
            }
        }
    }

    if (::close (std::exchange (descriptor, -1)) != 0 && errno != EINTR)
        return fail ("cannot put it on the disk", errno);
    if (::rename (named.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return fail ("cannot replace the file", errno);
    named = juce::File();
    unregisterPending (registered);

    // The rename itself on the disk too, where the folder lets itself be synced.
    const int folder = ::open (target.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
    {
        ::fsync (folder);
        ::close (folder);
    }
    return {};
}

juce::String ReplacingFile::fail (const juce::String& what, int error)
{
    discard();
    return what.isEmpty() ? describe (error) : what + ": " + describe (error);
}

void ReplacingFile::discard()
{
    if (descriptor >= 0)
        ::close (std::exchange (descriptor, -1));
    if (named != juce::File())
        ::unlink (named.getFullPathName().toRawUTF8());
    named = juce::File();
    unregisterPending (registered);
}

void ReplacingFile::removeUnfinishedFileOnSignals()
{
    struct sigaction action {};
    action.sa_handler = removePendingAndStop;
    sigemptyset (&action.sa_mask);
    for (const int s : stoppingSignals)
        sigaddset (&action.sa_mask, s);

    for (const int s : stoppingSignals)
    {
        struct sigaction previous {};
        if (::sigaction (s, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            ::sigaction (s, &action, nullptr);
    }
}
