#pragma once

#include "SkinDesign.h"

#include <map>

/** Makes the files of e-tork's default skin from its design: the skin file and one image
    per control plus the background, shows them as the editor would, and compares them with
    a skin folder. */
namespace SkinMaker
{
    /** A skin in memory: the skin file's text and the images by file name. */
    struct MadeSkin
    {
        juce::String skinFile;
        std::map<juce::String, juce::Image> images;
    };

    /** Renders the background and every control's strip (frame k at the k-th height from
        the top) and writes the skin file's text. */
    MadeSkin make (const std::vector<SkinDesign::Control>& controls);

    /** Writes the skin into the folder (created when missing), replacing what it holds of
        the same names. The images are PNG data under the ".jpg" names the skin format
        gives them; its reader decodes them by their content. */
    juce::Result write (const MadeSkin& skin, const juce::File& folder);

    /** The text the editor writes into a control's readout for a value: the parameter's own. */
    using ReadoutText = std::function<juce::String (const juce::String& id, double value)>;

    /** The editor's picture of the skin at `scale` (image pixels to screen pixels) with the
        parameters at the given values (by parameter name; others at their defaults): the
        background stretched over the page, each control's frame for its value, blended
        with the next frame where the control interpolates, and the readouts' texts. */
    juce::Image preview (const MadeSkin& skin, const std::vector<SkinDesign::Control>& controls,
                         const std::map<juce::String, double>& values, double scale, const ReadoutText& readoutText);

    /** What differs between the skin and the files in the folder: one line per file. */
    juce::StringArray differences (const MadeSkin& skin, const juce::File& folder);

    /** The family of the font the skin's text is drawn in: JUCE's default sans-serif as
        this machine resolves it. */
    juce::String fontFamily();
}
