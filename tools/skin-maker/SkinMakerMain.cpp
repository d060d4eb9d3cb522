// skin-maker: draws e-tork's default skin.
//
//   skin-maker --out DIR [--preview FILE [--scale S] [--crop X,Y,W,H]] [NAME=VALUE ...]
//       writes the skin into DIR and, with --preview, a picture of the editor showing it at
//       scale S (0.5: the editor at its usual size, 1: a screen of twice the density) with
//       the parameters at the given values (threshold=-9 type=glassy reduction=6 ...), or
//       the part of that picture the crop names
//   skin-maker --check DIR
//       compares DIR with what the design makes now; exits 1 when they differ, and 77 when
//       this machine draws text in another font than DIR's skin was drawn in
#include "SkinMaker.h"

#include "dsp/ETork.h"

#include <iostream>

namespace
{
    /** The ranges of the clipper's own parameters, so that the skin always shows them. */
    std::function<SkinDesign::Range (const juce::String&)> clipperRanges (ETork& clipper)
    {
        return [&clipper] (const juce::String& id)
        {
            SkinDesign::Range range;
            for (auto* p : clipper.getParameters())
                if (p->getName() == id)
                {
                    range.minimum = p->getMinimum();
                    range.maximum = p->getMaximum();
                    range.defaultValue = p->getDefaultValue();
                    for (auto* option : p->getOptions())
                        range.options.add (option->getName());
                    return range;
                }
            std::cerr << "skin-maker: the clipper has no parameter " << id << "\n";
            std::exit (2);
        };
    }

    int fail (const juce::String& message, int code)
    {
        std::cerr << "skin-maker: " << message << "\n";
        return code;
    }

    int run (const juce::StringArray& args)
    {
        juce::File out, check, previewFile;
        double scale = 0.5;
        juce::Rectangle<int> crop;
        juce::StringPairArray assignments;
        for (int i = 0; i < args.size(); ++i)
        {
            const auto& a = args[i];
            const auto next = [&] { return ++i < args.size() ? args[i] : juce::String(); };
            if (a == "--out")            out = juce::File::getCurrentWorkingDirectory().getChildFile (next());
            else if (a == "--check")     check = juce::File::getCurrentWorkingDirectory().getChildFile (next());
            else if (a == "--preview")   previewFile = juce::File::getCurrentWorkingDirectory().getChildFile (next());
            else if (a == "--scale")     scale = next().getDoubleValue();
            else if (a == "--crop")      crop = juce::Rectangle<int>::fromString (next());
            else if (a.containsChar ('=')) assignments.set (a.upToFirstOccurrenceOf ("=", false, false), a.fromFirstOccurrenceOf ("=", false, false));
            else return fail ("unknown argument \"" + a + "\"", 2);
        }
        if ((out == juce::File()) == (check == juce::File()) || scale <= 0.0)
            return fail ("usage: skin-maker --out DIR [--preview FILE [--scale S] [--crop X,Y,W,H]] [NAME=VALUE ...] | --check DIR", 2);

        ETork clipper;
        const auto controls = SkinDesign::makeControls (clipperRanges (clipper));
        // Values by number, or a choice by its name: type=glassy.
        std::map<juce::String, double> values;
        for (const auto& c : controls)
            if (assignments.containsKey (c.id))
            {
                const auto text = assignments[c.id];
                const int option = c.range.options.indexOf (text);
                values[c.id] = option >= 0 ? (double) option : text.getDoubleValue();
            }

        const auto skin = SkinMaker::make (controls);

        if (check != juce::File())
        {
            const auto found = SkinMaker::differences (skin, check);
            if (found.isEmpty())
                return 0;
            const auto committed = check.getChildFile ("skin.vexoskin").loadFileAsString();
            std::cerr << found.joinIntoString ("\n") << "\n";
            if (! committed.contains (" " + SkinMaker::fontFamily() + "."))
                return fail ("this machine draws text in " + SkinMaker::fontFamily() + ", the skin in " + check.getFullPathName()
                             + " was drawn in another font: not compared", 77);
            return fail ("the skin in " + check.getFullPathName() + " is not what the design makes now; "
                         "run skin-maker --out there to bring it up to date", 1);
        }

        if (auto result = SkinMaker::write (skin, out); result.failed())
            return fail (result.getErrorMessage(), 1);
        if (previewFile != juce::File())
        {
            const auto readoutText = [&clipper] (const juce::String& id, double value)
            {
                for (auto* p : clipper.getParameters())
                    if (p->getName() == id)
                    {
                        p->setValue (nullptr, {}, true, value);
                        return p->getTextForValue();
                    }
                return juce::String();
            };
            auto picture = SkinMaker::preview (skin, controls, values, scale, readoutText);
            if (! crop.isEmpty())
                picture = picture.getClippedImage (crop);
            juce::FileOutputStream stream (previewFile);
            if (! stream.openedOk() || ! (stream.setPosition (0) && stream.truncate().wasOk())
                || ! juce::PNGImageFormat().writeImageToStream (picture, stream))
                return fail ("cannot write " + previewFile.getFullPathName(), 1);
        }
        return 0;
    }
}

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));
    return run (args);
}
