#include "ReplacingFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
    //==============================================================================
    // What a stopping signal does, for the one file a program writes at a time.
    enum Stage : int
    {
        nothingNamed, // it ends the program
        named,        // it deletes pendingName in pendingFolder, then ends the program
        placing,      // the file is going in place: it is held back in `deferred`
        inPlace       // the output is there: it is ignored, and the program ends as it succeeded
    };

    std::atomic<bool> claimed { false };
    std::atomic<int> stage { nothingNamed }, deferred { 0 };
    int pendingFolder = -1;
    char pendingName[32];
    static_assert (std::atomic<int>::is_always_lock_free, "read in a signal handler");

    constexpr int stoppingSignals[] = { SIGINT, SIGTERM, SIGHUP, SIGQUIT };

    /** Ends the program as the signal does by default (from a handler: once it returns). */
    void stopAs (int signal)
    {
        ::signal (signal, SIG_DFL);
        ::raise (signal);
    }

    extern "C" void onStoppingSignal (int signal)
    {
        switch (stage.load())
        {
            case inPlace: return;
            case placing: deferred.store (signal); return;
            case named: ::unlinkat (pendingFolder, pendingName, 0); break;
            default: break;
        }
        stopAs (signal);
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

    /** A descriptor that closes itself. */
    class Descriptor
    {
    public:
        explicit Descriptor (int fd = -1) noexcept : fd (fd) {}
        Descriptor (Descriptor&& other) noexcept : fd (other.release()) {}
        Descriptor& operator= (Descriptor&& other) noexcept
        {
            reset (other.release());
            return *this;
        }
        ~Descriptor() { reset(); }

        operator int() const noexcept { return fd; }
        int release() noexcept { return std::exchange (fd, -1); }
        void reset (int to = -1) noexcept
        {
            if (fd >= 0)
                ::close (fd);
            fd = to;
        }

    private:
        int fd;
    };

    /** Puts the steps of a path on a stack, its first step last. A path that ends in a
        slash names a folder: it ends in ".". */
    void pushSteps (std::vector<std::string>& steps, const std::string& path)
    {
        std::vector<std::string> forward;
        for (size_t at = 0; at < path.size();)
        {
            const auto end = std::min (path.find ('/', at), path.size());
            if (end > at)
                forward.push_back (path.substr (at, end - at));
            at = end + 1;
        }
        if (path.back() == '/')
            forward.push_back (".");
        steps.insert (steps.end(), forward.rbegin(), forward.rend());
    }

    /** The kernel's rule for links in a shared sticky folder (fs.protected_symlinks): only
        links of this user or of the folder's owner are followed there. */
    bool mayFollow (int folder, const struct stat& link)
    {
        struct stat in {};
        if (link.st_uid == ::geteuid())
            return true;
        if (::fstat (folder, &in) != 0)
            return false;
        const bool shared = (in.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
        return ! shared || in.st_uid == link.st_uid;
    }

    /** True where the kernel follows this folder's links to what they stand for, not by
        their text (/proc's: a process's open files, its working folder). */
    bool holdsMagicLinks (int folder)
    {
        struct statfs info {};
        return ::fstatfs (folder, &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
    }

    bool mayActOnAnyFile()
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
        return ::syscall (SYS_capget, &header, data) == 0 && (data[CAP_TO_INDEX (CAP_FOWNER)].effective & CAP_TO_MASK (CAP_FOWNER)) != 0;
    }

    /** Why renaming a new file over `name` in `folder` would fail, for what the kernel checks
        then that can be checked before: found only after the whole render, it would waste it. */
    juce::String whyNotReplaceable (int folder, const char* name, const struct stat& file)
    {
        struct stat in {};
        if (::fstat (folder, &in) != 0)
            return describe (errno);
        // A sticky folder lets only the file's owner, the folder's or CAP_FOWNER take its name.
        if ((in.st_mode & S_ISVTX) != 0 && file.st_uid != ::geteuid() && in.st_uid != ::geteuid() && ! mayActOnAnyFile())
            return "it belongs to another user, in a folder with the sticky bit (as /tmp), where only its owner may replace it";

        // Attributes that a kernel without statx, or a file system without them, does not
        // show are left to the rename.
        struct statx attributes {}, folderAttributes {};
        (void) ::statx (folder, name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &attributes);
        (void) ::statx (folder, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &folderAttributes);
        const auto has = [] (const struct statx& x, juce::uint64 attribute) { return (x.stx_attributes_mask & x.stx_attributes & attribute) != 0; };
        if (has (attributes, STATX_ATTR_IMMUTABLE) || has (attributes, STATX_ATTR_APPEND))
            return "it is marked immutable or append-only (chattr +i, +a), which keeps it from being replaced";
        if (has (folderAttributes, STATX_ATTR_APPEND))
            return "its folder is marked append-only (chattr +a), which keeps its files from being replaced";
        if (has (attributes, STATX_ATTR_MOUNT_ROOT))
            return "another file system is mounted on it";
        return {};
    }

    juce::String tooLong (int folder)
    {
        const auto longest = ::fpathconf (folder, _PC_NAME_MAX);
        return describe (ENAMETOOLONG)
               + (longest > 0 ? " (its file system takes names of up to " + juce::String ((juce::int64) longest) + " bytes)" : juce::String());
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
    if (folder >= 0)
        ::close (folder);
}

juce::String ReplacingFile::find (const juce::File& file)
{
    discard();
    exists = false;
    name.clear();
    if (folder >= 0)
        ::close (std::exchange (folder, -1));

    // Step by step from the folder each step lies in, as the kernel walks a path: a link's
    // "../" leads out of the folder the link really lies in, whatever names led there.
    const auto path = file.getFullPathName().toStdString();
    if (path.empty())
        return "it has no name";
    if (path.back() == '/')
        return "its name ends in \"/\", so it names a folder";
    std::vector<std::string> steps;
    pushSteps (steps, path);
    Descriptor at (::open (path.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (at < 0)
        return describe (errno);

    for (int links = 0; ! steps.empty();)
    {
        const auto step = std::move (steps.back());
        steps.pop_back();
        const bool last = steps.empty();

        struct stat info {};
        if (step == "." || step == "..")
            info.st_mode = S_IFDIR;
        else if (::fstatat (at, step.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        {
            const int error = errno;
            if (error == ENOENT && last)
            {
                // A file yet to be made, where its folder takes a name that long.
                const auto longest = ::fpathconf (at, _PC_NAME_MAX);
                if (longest > 0 && (long) step.size() > longest)
                    return tooLong (at);
                folder = at.release();
                name = step;
                return {};
            }
            return error == ENOENT || error == ENOTDIR ? "the folder does not exist"
                   : error == ENAMETOOLONG            ? tooLong (at)
                                                      : describe (error);
        }

        if (S_ISLNK (info.st_mode))
        {
            if (++links > 40)
                return "it is a symbolic link, and so is what it names, more than 40 times";
            if (! mayFollow (at, info))
                return "it goes through a symbolic link that another user made in a shared folder (sticky and writable "
                       "by all), which is not followed";
            if (holdsMagicLinks (at))
            {
                // Its text is only a description ("/x.wav (deleted)", "pipe:[7]"): the kernel
                // leads on to the folder itself, and so does this. An open file has no name
                // in a folder to be replaced.
                if (last)
                    return ::fstatat (at, step.c_str(), &info, 0) != 0 ? describe (errno)
                           : S_ISDIR (info.st_mode)                   ? "it is a folder"
                           : S_ISREG (info.st_mode) ? "it is a link in /proc to a file a program has open, which has no "
                                                      "name here to replace; give the file's own name"
                                                    : "it is not a regular file (a device, a pipe or a socket)";
                Descriptor next (::openat (at, step.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (next < 0)
                    return errno == ENOTDIR ? "\"" + juce::String::fromUTF8 (step.c_str()) + "\" is not a folder" : describe (errno);
                at = std::move (next);
                continue;
            }
            std::string to (PATH_MAX, '\0');
            const auto length = ::readlinkat (at, step.c_str(), to.data(), to.size());
            if (length <= 0 || length == (ssize_t) to.size())
                return "it is a symbolic link that cannot be read";
            to.resize ((size_t) length);
            if (to.front() == '/')
                at.reset (::open ("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            pushSteps (steps, to);
            continue;
        }

        if (last)
        {
            if (S_ISDIR (info.st_mode))
                return "it is a folder";
            if (! S_ISREG (info.st_mode))
                return "it is not a regular file (a device, a pipe or a socket)";
            if (auto why = whyNotReplaceable (at, step.c_str(), info); why.isNotEmpty())
                return why;
            if (::faccessat (at, step.c_str(), W_OK, AT_EACCESS) != 0)
                return describe (errno);
            folder = at.release();
            name = step;
            exists = true;
            target = info;
            return {};
        }

        if (! S_ISDIR (info.st_mode))
            return "\"" + juce::String::fromUTF8 (step.c_str()) + "\" is not a folder";
        Descriptor next (::openat (at, step.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next < 0)
            return describe (errno);
        at = std::move (next);
    }
    return "it is a folder"; // "/", or a name ending in "." or ".."
}

bool ReplacingFile::isTarget (const juce::File& file) const
{
    struct stat info {};
    return exists && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && info.st_dev == target.st_dev
           && info.st_ino == target.st_ino;
}

juce::String ReplacingFile::open (const juce::File& file, bool mayBeUnnamed)
{
    if (auto error = find (file); error.isNotEmpty())
        return error;
    return create (mayBeUnnamed);
}

juce::String ReplacingFile::create (bool mayBeUnnamed)
{
    jassert (folder >= 0);
    discard();
    firstError = 0;
    claimSignals();

    unnamed = false;
    if (mayBeUnnamed)
    {
        descriptor = ::openat (folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // It gets its name through /proc: without /proc, or where the file system has no
        // such files, it is made with a name.
        unnamed = descriptor >= 0 && ::access (ProcPath (descriptor).text, F_OK) == 0;
        if (descriptor >= 0 && ! unnamed)
            ::close (std::exchange (descriptor, -1));
    }
    if (! unnamed)
        if (auto error = createNamed(); error.isNotEmpty())
            return error;

    if (exists)
    {
        // The mode where the file system keeps modes at all (a FAT file system through FUSE
        // has none to set), while the file is still this user's; then owner and group as far
        // as this user may give them away.
        if (::fchmod (descriptor, target.st_mode & 0777) != 0 && errno != ENOSYS && errno != EOPNOTSUPP)
            return fail ("cannot give the new file the permissions of the old", errno);
        if (::fchown (descriptor, target.st_uid, target.st_gid) != 0)
            (void) ::fchown (descriptor, (uid_t) -1, target.st_gid);
    }
    return {};
}

void ReplacingFile::claimSignals()
{
    registered = ! claimed.exchange (true);
    if (registered)
    {
        deferred.store (0);
        stage.store (nothingNamed);
        pendingFolder = folder;
    }
}

void ReplacingFile::setStage (int next)
{
    if (! registered)
        return;
    stage.store (next);
    if (next == inPlace)
        deferred.store (0); // the program ends as it succeeded
}

juce::String ReplacingFile::createNamed()
{
    return nameTemporarily ([this] (const char* temporaryName)
                            {
                                descriptor = ::openat (folder, temporaryName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                                return descriptor >= 0;
                            },
                            "cannot create a file in its folder");
}

juce::String ReplacingFile::nameTemporarily (const std::function<bool (const char*)>& make, const char* failure)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        std::snprintf (temporary, sizeof (temporary), "etork-render-%08x.tmp", (unsigned) juce::Random::getSystemRandom().nextInt());
        // Registered before it exists: a signal before it is made finds nothing to delete.
        if (registered)
            std::memcpy (pendingName, temporary, sizeof (temporary));
        setStage (named);
        if (make (temporary))
            return {};
        const int error = errno;
        temporary[0] = 0;
        setStage (nothingNamed);
        if (error != EEXIST)
            return fail (failure, error);
    }
    return fail (failure, EEXIST);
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

    // From here until the file is in place a stopping signal waits: then the program ends as
    // it succeeded, or, when placing the file fails, as the signal asks.
    if (unnamed)
    {
        // A file that replaces none is named as the target at once, so that no other name of
        // it is ever seen: linkat makes no name that exists already.
        if (! exists)
        {
            setStage (placing);
            if (::linkat (AT_FDCWD, ProcPath (descriptor).text, folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return placed();
            // Someone made the file meanwhile: it is replaced as any file is (unless a signal
            // came meanwhile, which the failure lets through).
            const int error = errno;
            setStage (nothingNamed);
            if (error != EEXIST || deferred.load() != 0)
                return fail ("cannot give the new file its name", error);
        }
        const auto linked = [this] (const char* temporaryName)
        {
            return ::linkat (AT_FDCWD, ProcPath (descriptor).text, folder, temporaryName, AT_SYMLINK_FOLLOW) == 0;
        };
        if (auto error = nameTemporarily (linked, "cannot give the new file a name"); error.isNotEmpty())
            return error;
    }

    if (::close (std::exchange (descriptor, -1)) != 0 && errno != EINTR)
        return fail ("cannot put it on the disk", errno);
    setStage (placing);
    if (::renameat (folder, temporary, folder, name.c_str()) != 0)
        return fail ("cannot replace the file", errno);
    return placed();
}

juce::String ReplacingFile::placed()
{
    setStage (inPlace);
    temporary[0] = 0; // the name is the target's now

    // The new name on the disk too, where the folder lets itself be synced.
    if (const Descriptor synced (::openat (folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)); synced >= 0)
        ::fsync (synced);
    discard();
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
    if (temporary[0] != 0)
        ::unlinkat (folder, temporary, 0);
    temporary[0] = 0;

    if (std::exchange (registered, false))
    {
        // A file in place keeps the signals from stopping the program after it; one held
        // back while a file failed to go in place stops it now.
        if (stage.load() != inPlace)
            stage.store (nothingNamed);
        claimed.store (false);
        if (const int signal = deferred.exchange (0); signal != 0)
            stopAs (signal);
    }
}

void ReplacingFile::removeUnfinishedFileOnSignals()
{
    struct sigaction action {};
    action.sa_handler = onStoppingSignal;
    sigemptyset (&action.sa_mask);
    for (const int s : stoppingSignals)
        sigaddset (&action.sa_mask, s);

    for (const int s : stoppingSignals)
    {
        struct sigaction previous {};
        if (::sigaction (s, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            ::sigaction (s, &action, nullptr);
    }
    ::signal (SIGXFSZ, SIG_IGN);
}
