#pragma once

#include "frame/SkinFiles.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

/** The decoded pictures of a skin (its background and its controls' strips) at one scale,
    for the views that show it. Pictures are decoded only while a view holds a set, by
    threads named "skinloader" that end when the set is complete; the set (and its memory)
    goes with the last holder. The views of every instance in the process that show the same
    files at the same scale share one set (share). A set sends its change message after
    each picture.

    No decoding thread outlives its set, and none runs once the process has begun to exit:
    the first set registers a guard among the library's static objects that stops and joins
    every decoding thread before the objects the decoders use are destroyed (a plug-in's
    exit hook stops them first, within its deadline: stopEveryDecoder). */
class SkinImages : public juce::ChangeBroadcaster
{
public:
    /** One picture to decode: the background (an empty stem) or a control's strip (its id),
        cut into frames of frameHeight rows of the file (0: none). */
    struct Request
    {
        juce::String stem;
        juce::File file;
        int frameHeight = 0;
    };

    /** A decoded picture, `scale` times the size of its file; null when the file did not read. */
    struct Picture
    {
        juce::Image image;
        double scale = 1.0;
    };

    /** Decodes one file as asked, giving up soon after `stop` becomes true. */
    using Decoder = std::function<juce::Image (const juce::File&, SkinFiles::Shrink, const std::atomic<bool>& stop)>;

    /** The set of these pictures at this scale (at most 1) that a view in the process holds
        already, when its files have not changed since; else a new set, decoding. Message
        thread. */
    static std::shared_ptr<SkinImages> share (std::vector<Request> requests, double scale);

    /** A set of its own that starts decoding at once through `decoder` (SkinFiles::loadImage
        when none). */
    SkinImages (std::vector<Request> requests, double scale, Decoder decoder = {});
    /** Stops the decoding threads and waits until they have exited. */
    ~SkinImages() override;

    /** At most 1: image pixels per pixel of the files. */
    double getScale() const noexcept { return scale; }

    /** 0…1; exactly 1.0 once every picture is decoded (then the pictures may be read). Any thread. */
    double getProgress() const noexcept;
    bool isComplete() const noexcept;

    /** The picture of a stem (the background for an empty one); null while the set is not
        complete, or when no picture of that stem was asked for. */
    const Picture* find (const juce::String& stem) const;
    /** The same once that picture alone is decoded, complete or not the set. The background
        is decoded first, so that views have something to show early. */
    const Picture* findDecoded (const juce::String& stem) const;

    /** The number of sets in the process, and of decoding threads running now. */
    static int countSets();
    static int countRunningThreads();

    /** Asks the decoding threads to stop and waits until they have exited; the pictures
        not yet decoded stay null and the set never completes. Any thread. */
    void stopDecoding();

    /** Stops every set's decoding threads, and those of sets made later, for good: the
        process exits (or the library is unloaded). Waits for them until `deadline` at
        most (for good by default); false when one still ran then. Any thread. */
    static bool stopEveryDecoder (std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

private:
    void decodeNext();

    const std::vector<Request> requests;
    const double scale;
    const Decoder decoder;
    std::vector<Picture> pictures;     // one per request; written by one thread each
    std::unique_ptr<std::atomic<bool>[]> pictureDone; // one per request: its picture may be read
    std::vector<size_t> order;         // the order to decode in: largest file first
    std::atomic<size_t> next { 0 };
    std::atomic<size_t> decoded { 0 };
    std::atomic<bool> stop { false };

    std::mutex threadsLock;
    std::vector<std::thread> threads;

    JUCE_DECLARE_NON_COPYABLE (SkinImages)
};
