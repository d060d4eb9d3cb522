#pragma once

#include <juce_graphics/juce_graphics.h>

#include "frame/Skin.h"
#include "model/Identifiers.h"

#include <atomic>

namespace juce
{
    // The Linux message loop's single step (JUCE's own; modal loops are off in this build).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Delivers every message posted so far (change messages, value callbacks). */
inline void dispatchMessages()
{
    for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
}

/** Counts the change messages of the broadcasters it listens to. */
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

/** A skin folder made for one test: a skins folder holding one skin folder, its skin file
    and small PNG image strips; everything is deleted with the fixture. */
class SkinFolder
{
public:
    explicit SkinFolder (const juce::String& skinName = "default")
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("etork-skin-test-" + juce::Uuid().toString())),
          skins (root.getChildFile ("skins")),
          folder (skins.getChildFile (skinName))
    {
        folder.createDirectory();
    }

    ~SkinFolder() { root.deleteRecursively(); }

    /** Writes the skin file with the given text and returns it. */
    juce::File writeSkinFile (const juce::String& text) const
    {
        auto file = folder.getChildFile (ids::skin::fileName);
        file.replaceWithText (text);
        return file;
    }

    /** Writes a PNG strip of `frames` frames of width × frameHeight pixels under the name
        stem + ".jpg"; frame k is filled opaque with the red level stripRed (k). */
    juce::File writeStrip (const juce::String& stem, int width, int frameHeight, int frames) const
    {
        juce::Image strip (juce::Image::ARGB, width, frameHeight * frames, true);
        for (int k = 0; k < frames; ++k)
            strip.clear ({ 0, k * frameHeight, width, frameHeight }, juce::Colour ((juce::uint8) stripRed (k), 0, 0, (juce::uint8) 255));
        return writePng (folder.getChildFile (stem + ".jpg"), strip);
    }

    static int stripRed (int frame) { return (frame * 10 + 5) % 256; }

    static juce::File writePng (const juce::File& file, const juce::Image& image)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
        return file;
    }

    juce::File root, skins, folder;
};

/** Decodes through SkinFiles, but only as far as the test lets it: each picture waits for
    a step, for the gate to open (or, for the background, backgroundOpen), or for its set to
    stop. */
struct DecodeGate
{
    SkinImages::Decoder decoder()
    {
        return [this] (const juce::File& file, SkinFiles::Shrink shrink, const std::atomic<bool>& stop)
        {
            ++entered;
            const bool background = file.getFileNameWithoutExtension() == "background";
            while (! open && ! (background && backgroundOpen) && ! stop.load())
                if (step.wait (5))
                    break;
            if (stop.load())
                ++stopped;
            return SkinFiles::loadImage (file, shrink, &stop);
        };
    }

    juce::WaitableEvent step;
    std::atomic<bool> open { false }, backgroundOpen { false };
    std::atomic<int> entered { 0 }, stopped { 0 };
};

/** A skin whose pictures are decoded through a gate, in sets of its own. */
template <typename SkinType>
class GatedSkin : public SkinType
{
public:
    explicit GatedSkin (DecodeGate& g) : gate (g) {}

    std::shared_ptr<SkinImages> makeImages (std::vector<SkinImages::Request> requests, double scale) override
    {
        return std::make_shared<SkinImages> (std::move (requests), scale, gate.decoder());
    }

private:
    DecodeGate& gate;
};
