#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <string>

#include <sys/stat.h>

/** A file written beside the one it replaces, and put in its place only once it is complete
    and on the disk. Until then the target stays as it was.

    The name is resolved once, as the kernel resolves it, into the target's folder (held
    open) and the target's name in it: everything after that happens in that folder, however
    the links on the way change meanwhile.

    Where the folder's file system offers it, the new file has no name until it is complete
    (O_TMPFILE), so that nothing of it is left however the program ends (killed, or the
    power lost); one that replaces no file takes the target's name at once. Elsewhere it has
    a short name of its own beside the target ("etork-render-<hex>.tmp"), which a failure,
    the object's end or a signal that asks the program to stop deletes (see
    removeUnfinishedFileOnSignals).

    Every write is checked: the streams it makes remember the first failure (a full disk, a
    file-size limit), among them the failures of the writes a writer makes as it completes a
    file in its destructor, where nobody looks at the outcome. */
class ReplacingFile
{
public:
    ReplacingFile() = default;
    ~ReplacingFile();   // an unfinished file is deleted

    ReplacingFile (const ReplacingFile&) = delete;
    ReplacingFile& operator= (const ReplacingFile&) = delete;

    /** Finds the regular file `name` stands for: the file a symbolic link names (following a
        chain of them, each from the folder it lies in), or `name` itself, which may be yet to
        be made. A relative name leads from the working folder. An error message when that is
        something else (a folder, a device), when the links go round, when the name is longer
        than its file system takes, when the file exists and may not be written or replaced
        (what renaming over it would meet: the sticky bit of its folder, an immutable or
        append-only attribute, a mount on it), or when a link lies in a shared sticky folder
        (as /tmp) and belongs neither to this user nor to the folder's owner: the kernel's rule
        for such links (fs.protected_symlinks) holds here whatever the system's setting. The
        links of /proc are followed as the kernel follows them, to the folder they stand for;
        one that stands for an open file is refused, since that file has no name to replace. */
    juce::String find (const juce::File& name);

    /** True when the file found is `file` (the file a link names): the same file on the disk. */
    bool isTarget (const juce::File& file) const;

    /** Creates the new file beside the target found, without a name where it can (and
        `mayBeUnnamed`); returns an error message, or an empty text on success. A target that
        exists lends the new file its permissions, and its owner and group where this user may
        give them (root, or the file's own owner); a new one gets those the umask leaves. */
    juce::String create (bool mayBeUnnamed = true);

    /** find, then create. */
    juce::String open (const juce::File& name, bool mayBeUnnamed = true);

    /** A stream that writes the new file from its start, for one writer, which may own it. */
    std::unique_ptr<juce::OutputStream> createStream();

    /** The first failure of a stream, or an empty text. */
    juce::String failure() const;

    /** Once the stream is gone: checks that everything was written, puts the file on the
        disk and in the target's place; returns an error message, or an empty text. On a
        failure the target stays as it was and the new file is deleted. Other hard links to
        a file it replaces keep the old file. */
    juce::String commit();

    /** True when the new file has no name until it is complete. */
    bool isUnnamed() const noexcept { return unnamed; }

    /** For a program's main, once, at its start. SIGINT, SIGTERM, SIGHUP and SIGQUIT delete a
        named unfinished file before they end the program as they would have (its exit status
        128 + the signal); once the file is in its place they no longer stop the program, which
        ends as it succeeded: its status says what became of the target. Signals the program
        was started to ignore stay ignored. SIGXFSZ is ignored, so that a write past a
        file-size limit fails (EFBIG) and is reported as any failed write is. */
    static void removeUnfinishedFileOnSignals();

private:
    juce::String fail (const juce::String& what, int error);
    juce::String createNamed();
    juce::String nameTemporarily (const std::function<bool (const char* name)>& make, const char* failure);
    juce::String placed();
    void claimSignals();
    void setStage (int next);   // what a stopping signal does, where this file is the one it deals with
    void discard();

    int folder = -1;            // the target's folder (O_PATH)
    std::string name;           // the target's name in it
    bool exists = false;
    struct stat target {};      // what the target was when found, where it exists
    char temporary[32] = {};    // the new file's name in the folder while it has one
    int descriptor = -1;
    bool unnamed = false;
    int firstError = 0;         // errno of the first failed write or seek
    bool streamOpen = false;
    bool registered = false;    // what a signal deals with is this one's
};
