#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** A file written beside the one it replaces, and put in its place only once it is complete
    and on the disk. Until then the target stays as it was.

    Where the folder's file system offers it, the new file has no name until it is complete
    (O_TMPFILE), so that nothing of it is left however the program ends (killed, or the
    power lost). Elsewhere it has a name of its own beside the target, which a failure, the
    object's end or a signal that asks the program to stop deletes (see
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

    /** The regular file `name` stands for: the file a symbolic link names (following a chain
        of them), or `name` itself. An error message when that is something else (a folder, a
        device) or the links go round. */
    static juce::String findTarget (const juce::File& name, juce::File& target);

    /** Creates the new file beside the target of `name`, without a name where it can (and
        `mayBeUnnamed`); returns an error message, or an empty text on success. A target that
        exists lends the new file its permissions; a new one gets those the umask leaves. */
    juce::String open (const juce::File& name, bool mayBeUnnamed = true);

    /** A stream that writes the new file from its start, for one writer, which may own it. */
    std::unique_ptr<juce::OutputStream> createStream();

    /** The first failure of a stream, or an empty text. */
    juce::String failure() const;

    /** Once the stream is gone: checks that everything was written, puts the file on the
        disk and in the target's place; returns an error message, or an empty text. On a
        failure the target stays as it was and the new file is deleted. */
    juce::String commit();

    /** True when the new file has no name until it is complete. */
    bool isUnnamed() const noexcept { return unnamed; }

    /** Makes SIGINT, SIGTERM, SIGHUP and SIGXFSZ delete a named unfinished file before they
        end the program as they would have (its exit status 128 + the signal); signals the
        program was started to ignore stay ignored. For a program's main: once, at its start. */
    static void removeUnfinishedFileOnSignals();

private:
    juce::String fail (const juce::String& what, int error);
    juce::String openNamed();
    juce::File freshName() const;   // a name beside the target, "<name>_temp<hex>.<extension>"
    void discard();

    juce::File target;
    juce::File named;           // the new file's name, where it has one
    int descriptor = -1;
    bool unnamed = false;
    int firstError = 0;         // errno of the first failed write or seek
    bool streamOpen = false;
    bool registered = false;    // the name a signal deletes is this one's
};
