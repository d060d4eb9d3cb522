// Writes the seed corpora of the fuzz targets, one folder per target below the folder
// given: files the plug-in and JUCE make themselves (states, presets, a default state,
// skin images), the data files the project ships, small skins and help files made here,
// and the inputs that once crashed the plug-in (tests/crashes).
#include "FuzzSupport.h"
#include "Targets.h"

#include "frame/MultiFxFrame.h"
#include "frame/MultiFxProduct.h"
#include "model/PresetListBase.h"
#include "model/Parameter.h"
#include "model/XmlAble.h"

#include <iostream>

namespace
{
    // ETORK_SOURCE_DIR is fixed at build time; the shipped data files and tests/crashes are read
    // relative to it, so those seeds appear only where that folder exists.
    const juce::File sourceRoot (ETORK_SOURCE_DIR);

    // Each seed becomes the file folder/target/name. A failed write is reported on stderr and the
    // run goes on, so a corpus can lack a file even though the program still returns 0.
    class Seeds
    {
    public:
        explicit Seeds (const juce::File& root) : folder (root) {}

        void add (const char* target, const juce::String& name, const void* data, size_t size)
        {
            const auto file = folder.getChildFile (target).getChildFile (name);
            // A target's folder is made when its first seed is added.
            file.getParentDirectory().createDirectory();
            if (! file.replaceWithData (data, size))
                std::cerr << "cannot write " << file.getFullPathName() << "\n";
        }

        void add (const char* target, const juce::String& name, const juce::MemoryBlock& data)
        {
            add (target, name, data.getData(), data.getSize());
        }

        void add (const char* target, const juce::String& name, const juce::String& text)
        {
            // The text is stored as its UTF-8 bytes, with no terminating null byte.
            add (target, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
        }

        void addFile (const char* target, const juce::String& name, const juce::File& file)
        {
            juce::MemoryBlock data;
            // A file that cannot be read adds no seed: for example, presetSeeds passes
            // juce::File() when writing the default state fails, and nothing is written.
            if (file.loadFileAsData (data))
                add (target, name, data);
        }

    private:
        juce::File folder;
    };

    juce::String nested (int depth)
    {
        // nested (2) gives "<a><a></a></a>"; a depth of 300 stacks 300 elements so that parsers
        // face deep recursion.
        return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
    }

    /** JUCE's chunk layout around any text, as a host would store it. */
    juce::MemoryBlock chunkOf (const juce::String& text)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        // The layout matches JUCE's copyXmlToBinary: a magic int, the byte count, the text and a
        // null byte. For example, "<a/>" gives 4 + 4 + 4 + 1 = 13 bytes.
        out.writeInt (0x21324356);
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte (0);
        out.flush();
        return block;
    }

    juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    /** Moves every setting away from its default: host parameters, both oversamplers,
        power, help, editor size, a snapshot. */
    void editEverything (juce::AudioProcessor& processor, float where)
    {
        // Every host parameter gets the same normalised value, so for the 0.8 run each one sits at
        // 0.8 of its range.
        for (auto* p : processor.getParameters())
            p->setValueNotifyingHost (where);
        auto& frame = fuzz::frameOf (processor);
        auto& element = *fuzz::productOf (processor).getElement();
        // These settings are not among the host's parameters, so they are set directly; the ratio
        // is 6 for the 0.8 run and 2 for the 0.2 run.
        element.getRealtimeOversampler().getRatioParameter().setValue (nullptr, {}, true, where > 0.5f ? 6 : 2);
        element.getRealtimeOversampler().getMinRateParameter().setValue (nullptr, {}, true, 96000);
        element.getOfflineOversampler().getSyncParameter().setValue (nullptr, {}, true, 0);
        element.getOfflineOversampler().getTypeParameter().setValue (nullptr, {}, true, 0);
        element.getOfflineOversampler().getRatioParameter().setValue (nullptr, {}, true, 3);
        // Only the run with where above 0.5 saves a bypassed state.
        frame.setBypassed (where > 0.5f);
        frame.getShowHelp().setValue (nullptr, {}, true, 1);
        frame.setEditorSize (1000, 700);
        // The snapshot makes the saved state and the written preset carry snapshot data too.
        fuzz::productOf (processor).getPresetList()->takeSnapshot();
    }

    /** The text with its first value="…" attribute set to the value given. */
    juce::String withFirstValue (const juce::String& text, const juce::String& value)
    {
        // indexOf returns -1 when the attribute is absent, which makes start 6, so start >= 7
        // tests that it is present. For example, in 'x value="0.5"' start is 9 and end is 12, and
        // "0.5" is replaced.
        const auto start = text.indexOf ("value=\"") + 7;
        const auto end = text.indexOfChar (start, '"');
        return start >= 7 && end > start ? text.replaceSection (start, end - start, value) : text;
    }

    juce::MemoryBlock pictureAs (juce::ImageFileFormat&& format, juce::Image::PixelFormat pixels, int w, int h)
    {
        juce::Image picture (pixels, w, h, true);
        // Each channel is derived from the coordinates and wraps in the uint8 cast (x = 7 gives
        // 280, stored as 24). Alpha falls by 3 per row, so ARGB pictures carry varying
        // transparency.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 40), (juce::uint8) (y * 9),
                                                        (juce::uint8) (x * y), (juce::uint8) (255 - y * 3)));
        juce::MemoryOutputStream out;
        format.writeImageToStream (picture, out);
        return out.getMemoryBlock();
    }

    /** The parts of a skin folder joined as the skin target reads them. */
    juce::MemoryBlock skinInput (const juce::String& skinFile, const std::vector<std::pair<juce::String, juce::MemoryBlock>>& images)
    {
        juce::MemoryOutputStream out;
        // The separator and the line break are the ones splitFiles cuts at; the skin file comes
        // first, as the unnamed part.
        out << skinFile;
        for (const auto& [name, data] : images)
        {
            out << "\n@@@ " << name << "\n";
            out.write (data.getData(), data.getSize());
        }
        return out.getMemoryBlock();
    }

    juce::MemoryBlock crashInput (const char* name)
    {
        juce::MemoryBlock data;
        // A crash file that is missing yields an empty block, and its seed is written with zero
        // bytes.
        sourceRoot.getChildFile ("tests/crashes").getChildFile (name).loadFileAsData (data);
        return data;
    }

    void stateSeeds (Seeds& seeds)
    {
        auto fresh = fuzz::createInstance();
        seeds.add ("state", "new-instance", stateOf (*fresh));

        auto edited = fuzz::createInstance();
        editEverything (*edited, 0.8f);
        const auto chunk = stateOf (*edited);
        seeds.add ("state", "edited", chunk);
        // Parsing the chunk back gives the state as XML text, a seed for inputs that skip the
        // binary wrapper.
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize()))
        {
            seeds.add ("state", "edited-as-text", xml->toString());

            // Values the chunk holds as references of every kind, some with more ampersands
            // and quotes than are left for JUCE's parser to decode.
            xml->setAttribute ("presetName", juce::String::fromUTF8 ("d\xc3\xa9j\xc3\xa0 \"vu\" & 'l\xc3\xa0' \xf0\x9f\x8e\xb5 <\t>"));
            xml->setAttribute ("lastfile", juce::String::repeatedString ("&\"'", 40));
            juce::MemoryBlock referencing;
            juce::AudioProcessor::copyXmlToBinary (*xml, referencing);
            seeds.add ("state", "references", referencing);
        }

        seeds.add ("state", "crash-invalid-utf8", crashInput ("state-invalid-utf8.bin"));
        seeds.add ("state", "crash-bypassed-dry-and-wet-off", crashInput ("state-bypassed-dry-and-wet-off.bin"));
        // The crash file holds plain XML text; it is loaded twice (once for its bytes and once for
        // its size) and wrapped in the chunk layout.
        seeds.add ("state", "crash-text-before-element",
                   chunkOf (juce::String::fromUTF8 (static_cast<const char*> (crashInput ("state-text-before-element.xml").getData()),
                                                    (int) crashInput ("state-text-before-element.xml").getSize())));
        // The attribute value t="v"x" ends early at its second quote, and 300 nested elements
        // follow the stray x.
        seeds.add ("state", "deep-behind-a-stray-quote", chunkOf ("<e-tork><p t=\"v\"x\">" + nested (300) + "</p></e-tork>"));

        // The same as LV2 hosts keep them: JUCE's text of the chunk, and texts around it.
        const auto text = chunk.toBase64Encoding();
        // toBase64Encoding writes "<byte count>.<data>"; keeping the text from the dot onward lets
        // a wrong count be put in front. For a chunk of 100 bytes, the next seed starts "101.".
        const auto data = text.fromFirstOccurrenceOf (".", true, false);
        seeds.add ("lv2state", "new-instance", stateOf (*fresh).toBase64Encoding());
        seeds.add ("lv2state", "edited", text);
        seeds.add ("lv2state", "count-one-more-than-the-data", juce::String ((int) chunk.getSize() + 1) + data);
        // Cutting the text at half its length leaves data shorter than its stated count.
        seeds.add ("lv2state", "truncated", text.substring (0, text.length() / 2));
        seeds.add ("lv2state", "no-dot", juce::String ("no dot here"));
        for (auto* crash : { "lv2-state-negative-count.txt", "lv2-state-count-of-four-gigabytes.txt", "lv2-state-count-overflowing.txt" })
            seeds.add ("lv2state", "crash-" + juce::File (crash).getFileNameWithoutExtension(), crashInput (crash));
    }

    void presetSeeds (Seeds& seeds)
    {
        // Two runs at opposite settings give two different presets and default states.
        for (float where : { 0.2f, 0.8f })
        {
            auto instance = fuzz::createInstance();
            editEverything (*instance, where);
            auto& list = *fuzz::productOf (*instance).getPresetList();
            // The list's user folder lies inside the temporary data folders that beginInput set
            // up, so the file written here never touches the user's real presets.
            const auto file = list.getUserFolder().getChildFile ("seed.xml");
            list.writePreset (file);
            seeds.addFile ("preset", "written-" + juce::String (where), file);
            if (where > 0.5f)
                seeds.add ("preset", "huge-exponent", withFirstValue (file.loadFileAsString(), "1e99999999999"));

            seeds.addFile ("default", "written-" + juce::String (where),
                           fuzz::productOf (*instance).writeDefaultState() ? fuzz::productOf (*instance).getDefaultStateFile()
                                                                            : juce::File());
        }

        // The search is recursive and keeps only files with "/presets/" in their path; spaces in
        // names become dashes, and two shipped presets with the same name overwrite one seed.
        for (const auto& shipped : sourceRoot.getChildFile ("resources/data").findChildFiles (juce::File::findFiles, true, "*.xml"))
            if (shipped.getFullPathName().contains ("/presets/"))
                seeds.addFile ("preset", "shipped-" + shipped.getFileNameWithoutExtension().replaceCharacter (' ', '-'), shipped);

        seeds.add ("preset", "deep-behind-a-stray-quote", "<preset type=\"etork\"><p t=\"v\"x\">" + nested (300) + "</p></preset>");
        seeds.add ("default", "deep-behind-a-stray-quote", "<preset><p t=\"v\"x\">" + nested (300) + "</p></preset>");
    }

    void configSeeds (Seeds& seeds)
    {
        seeds.add ("config", "opengl-off", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VEXO openGL=\"0\"/>\n");
        seeds.add ("config", "opengl-on", "<VEXO openGL=\"1\"/>");
        // The document type's quoted "<" and the comment's ">>" with 300 nested elements inside
        // test the parser on markup that is not elements.
        seeds.add ("config", "document-type", "<!DOCTYPE VEXO SYSTEM \"<\"><VEXO openGL=\"1\"><!-- >> " + nested (300) + " --></VEXO>");
        seeds.add ("config", "crash-instruction-before-text", crashInput ("config-instruction-before-text.xml"));
    }

    void imageSeeds (Seeds& seeds)
    {
        // The tiny sizes keep seeds small, and the odd widths and heights test row padding.
        seeds.add ("image", "rgb.png", pictureAs (juce::PNGImageFormat(), juce::Image::RGB, 6, 5));
        seeds.add ("image", "argb.png", pictureAs (juce::PNGImageFormat(), juce::Image::ARGB, 5, 7));
        seeds.add ("image", "rgb.jpg", pictureAs (juce::JPEGImageFormat(), juce::Image::RGB, 9, 8));
        seeds.add ("image", "crash-truncated-header.png", crashInput ("truncated-header.png"));
        seeds.add ("image", "crash-zero-sampling.jpg", crashInput ("zero-sampling.jpg"));
    }

    void skinSeeds (Seeds& seeds)
    {
        // The knob picture is four times as tall as it is wide; one picture is reused under both
        // control image names.
        const auto knob = pictureAs (juce::PNGImageFormat(), juce::Image::ARGB, 8, 8 * 4);
        const auto background = pictureAs (juce::JPEGImageFormat(), juce::Image::RGB, 16, 10);
        seeds.add ("skin", "knobs", skinInput (
            "<skin name=\"seed\" screenRatio=\"0.4\" bounds=\"0,0,160,100\"><comps>"
            "<c id=\"threshold\" type=\"0\" graphicarea=\"10,10,8,8\" controllarea=\"8,8,12,12\" start=\"0\" end=\"3\" "
            "sensitivity=\"200\" title=\"Threshold\" help=\"threshold\"/>"
            "<c id=\"ceiling\" type=\"1\" graphicarea=\"30,10,8,8\" clip=\"2\" gradient=\"0.5\" interpolation=\"1\" "
            "usecontrollarea=\"1\" parameterIndex=\"3\"/>"
            "</comps></skin>",
            { { "background.jpg", background }, { "threshold.jpg", knob }, { "ceiling.jpg", knob } }));
        // The stray text between the comps' elements and the lack of any image test a skin that
        // names nothing to load.
        seeds.add ("skin", "no-images", skinInput ("<skin bounds=\"0,0,900,556\"><comps><c id=\"mix\"/>text</comps></skin>", {}));
        // The crash images are attached under the names of a control image and the background, so
        // the skin target decodes them as a skin would.
        seeds.add ("skin", "crash-images", skinInput ("<skin bounds=\"0,0,50,50\"><comps><c id=\"a\"/><c id=\"b\"/></comps></skin>",
                                                      { { "a.jpg", crashInput ("truncated-header.png") },
                                                        { "background.jpg", crashInput ("zero-sampling.jpg") } }));

        // Shipped skins, each folder's skin file with its images.
        const auto skins = sourceRoot.getChildFile ("resources/data/e-tork/skins");
        // Only direct subfolders are taken, each as one seed, and only their .jpg files go in as
        // images.
        for (const auto& skin : skins.findChildFiles (juce::File::findDirectories, false))
        {
            std::vector<std::pair<juce::String, juce::MemoryBlock>> images;
            for (const auto& image : skin.findChildFiles (juce::File::findFiles, false, "*.jpg"))
            {
                juce::MemoryBlock data;
                image.loadFileAsData (data);
                images.emplace_back (image.getFileName(), data);
            }
            seeds.add ("skin", "shipped-" + skin.getFileName(),
                       skinInput (skin.getChildFile (MultiFxProduct::skinFileName).loadFileAsString(), images));
        }
    }

    void textSeeds (Seeds& seeds)
    {
        // The entries test text before any header, empty headers, doubled markers, flags in JSON
        // form and a trailing field after the flags.
        seeds.add ("help", "entries",
                   "before any header\n#gain/Gain\nSets the gain.\n+Usage+\nTurn it.\n#mix//{\"multi\": true}\nBlend #gain and ###gain.\n"
                   "##out/Output/{\"multi\": [1, {\"a\": null}]}/ignored\n#empty\n#\n");
        seeds.add ("help", "deep-flags", "#k/T/[-' ," + juce::String::repeatedString ("[", 300) + "\ntext\n");
        seeds.add ("translation", "sections",
                   "{ \"shared\": { \"helpDelay\": \"Delay $x$\" }, \"PresetList\": { \"next\": 1, \"prev\": [true] },"
                   " \"OverSampler\": { \"0\": \"min\", \"1\": \"ratio\" }, \"default\": { \"14\": \"power\" } }");
        seeds.add ("translation", "deep-behind-a-quote", "[-' ," + juce::String::repeatedString ("[", 300) + juce::String::repeatedString ("]", 301));

        const auto shipped = sourceRoot.getChildFile ("resources/data/e-tork");
        seeds.addFile ("help", "shipped", shipped.getChildFile ("help.txt"));
        seeds.addFile ("translation", "shipped", shipped.getChildFile ("translation.json"));
    }
}

int fuzz::makeSeeds (int argc, char** argv)
{
    // A wrong argument count prints the usage and returns 2 before any JUCE setup.
    if (argc != 2)
    {
        std::cerr << "usage: fuzz_make_seeds <corpus folder>\n";
        return 2;
    }

    // beginInput starts JUCE and points the data folders at a temporary folder, so the instances
    // made below read and write there; endInput delivers the messages they posted before the
    // program returns.
    fuzz::beginInput();
    // A relative corpus path is resolved against the working directory.
    Seeds seeds (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    stateSeeds (seeds);
    presetSeeds (seeds);
    configSeeds (seeds);
    imageSeeds (seeds);
    skinSeeds (seeds);
    textSeeds (seeds);
    fuzz::endInput();
    return 0;
}
