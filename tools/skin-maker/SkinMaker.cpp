/*
 * Renders the default skin from SkinDesign's controls and checks it against a folder. make paints
 * the panel once, copies it with each control at its default frame to form the background, and
 * cuts one vertical strip per control by painting every frame over the panel's own pixels; it also
 * builds the XML skin file. write saves the skin file and the images as PNG data, preview composes
 * the editor's page from a made skin and parameter values, and differences compares a made skin
 * with a folder file by file. All areas pass through pixelsPerUnit, so panel units map to the same
 * image pixels in the strips, the skin file and the preview.
 */
#include "SkinMaker.h"

#include "views/SkinCompGUI.h"

#include <cmath>

namespace SkinMaker
{
namespace
{
    using SkinDesign::pixelsPerUnit;

    constexpr const char* skinFileName = "skin.vexoskin";
    constexpr const char* backgroundName = "background.jpg";
    // The skin takes 71 % of the screen's width: it opens at its drawn size (900 × 360
    // editor pixels, legible labels) on a screen of 1280 pixels and larger on wider ones.
    constexpr const char* screenRatio = "0.71";

    // Position and size both scale: {10, 20, 30, 40} in panel units becomes {20, 40, 60, 80} at 2
    // pixels per unit.
    juce::Rectangle<int> inPixels (juce::Rectangle<int> area)
    {
        return area * pixelsPerUnit;
    }

    // The image name comes from the id alone, so two controls with the same id share one map entry
    // and the later strip replaces the earlier one.
    juce::String fileNameOf (const SkinDesign::Control& c)
    {
        return c.id + ".jpg";
    }

    // The ampersand is replaced first so that the entities added by the later replacements are not
    // escaped a second time.
    juce::String escaped (const juce::String& text)
    {
        return text.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;").replace ("\"", "&quot;");
    }

    // Gives "x,y,width,height", the form the skin file's bounds, graphicarea and readoutarea
    // attributes take.
    juce::String rectangleText (juce::Rectangle<int> r)
    {
        return juce::String (r.getX()) + "," + juce::String (r.getY()) + "," + juce::String (r.getWidth()) + "," + juce::String (r.getHeight());
    }

    /** A new opaque image of the panel size in pixels, drawn in panel units. */
    juce::Image drawPanelImage (const std::function<void (juce::Graphics&)>& paint)
    {
        // The image is opaque RGB at image-pixel size and starts cleared; the scale transform lets
        // paint work in panel units.
        juce::Image image (juce::Image::RGB, SkinDesign::panelWidth * pixelsPerUnit, SkinDesign::panelHeight * pixelsPerUnit,
                           true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale ((float) pixelsPerUnit));
        paint (g);
        return image;
    }

    // Each frame k sits k area-heights down the strip and starts from the panel's pixels under the
    // control, so every frame is drawn over the same surface the background has.
    juce::Image makeStrip (const SkinDesign::Control& c, const juce::Image& panel)
    {
        const auto area = inPixels (c.area);
        const int frames = c.lastFrame() + 1;
        juce::Image strip (juce::Image::RGB, area.getWidth(), area.getHeight() * frames, true, juce::SoftwareImageType());
        juce::Graphics g (strip);
        for (int k = 0; k < frames; ++k)
        {
            const juce::Graphics::ScopedSaveState state (g);
            // The clip keeps paintControl's drawing inside frame k, so nothing spills into the
            // frames next to it.
            g.reduceClipRegion (0, k * area.getHeight(), area.getWidth(), area.getHeight());
            g.drawImageAt (panel.getClippedImage (area), 0, k * area.getHeight());
            // Panel coordinates onto this frame: shift the control's corner to the frame's.
            g.addTransform (juce::AffineTransform::translation ((float) -c.area.getX(), (float) -c.area.getY())
                                .scaled ((float) pixelsPerUnit)
                                .translated (0.0f, (float) (k * area.getHeight())));
            // With the transform, the control's corner lands at (0, k × h). For an area at (100,
            // 50) of 40 × 40 units, h is 80 pixels, so frame 3's corner falls on image row 240.
            SkinDesign::paintControl (g, c, k);
        }
        return strip;
    }

    // Each control gets one comp, in the given order, with start 0, end at its last frame and clip
    // 0. The bounds are the panel in image pixels, 1800 × 720 at 2 per unit.
    juce::String skinFileText (const std::vector<SkinDesign::Control>& controls)
    {
        juce::String text;
        text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             << "<!-- e-tork's default skin, made by tools/skin-maker: change the program and run it again\n"
             << "     rather than editing these files. Drawn at " << pixelsPerUnit << " image pixels per editor pixel; text in\n"
             << "     " << fontFamily() << ". The images hold PNG data under the names the skin format gives them. -->\n"
             << "<skin name=\"default\" screenRatio=\"" << screenRatio << "\" bounds=\""
             << rectangleText (inPixels ({ 0, 0, SkinDesign::panelWidth, SkinDesign::panelHeight })) << "\">\n"
             << "  <comps>\n";
        for (const auto& c : controls)
        {
            text << "    <comp id=\"" << c.id << "\" type=\"" << c.typeCode() << "\" clip=\"0\" start=\"0\" end=\"" << c.lastFrame()
                 << "\" interpolation=\"" << (c.interpolates() ? 1 : 0) << "\" graphicarea=\"" << rectangleText (inPixels (c.area)) << "\"";
            // Only controls whose design gives a readout well get a readoutarea attribute.
            if (! c.readoutArea().isEmpty())
                text << " readoutarea=\"" << rectangleText (inPixels (c.readoutArea())) << "\"";
            text << "\n          help=\"" << escaped (c.help) << "\"/>\n";
        }
        text << "  </comps>\n</skin>\n";
        return text;
    }

    // Returns an invalid image when the file cannot be opened or decoded, and differences reports
    // both as missing or unreadable.
    juce::Image decode (const juce::File& file)
    {
        juce::FileInputStream in (file);
        return in.openedOk() ? juce::ImageFileFormat::loadFrom (in) : juce::Image();
    }

    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        // Images of different bounds count as different without any pixel being read.
        if (a.getBounds() != b.getBounds())
            return false;
        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (da.getPixelColour (x, y) != db.getPixelColour (x, y))
                    return false;
        return true;
    }
}

juce::String fontFamily()
{
    // The family depends on how this machine resolves the default font, and it goes into the skin
    // file's comment, so the file's text can differ between machines.
    return juce::Font (12.0f).getTypefacePtr()->getName();
}

MadeSkin make (const std::vector<SkinDesign::Control>& controls)
{
    MadeSkin skin;
    // The panel is painted once and shared: the background copy and every strip start from it.
    const auto panel = drawPanelImage ([&] (juce::Graphics& g) { SkinDesign::paintPanel (g, controls); });

    // The background shows every control at its default, as the editor first shows it.
    auto background = panel.createCopy();
    {
        juce::Graphics g (background);
        // This uses the same panel-unit transform as drawPanelImage. Each control is painted at
        // its default frame, so the background agrees with the strips at default values.
        g.addTransform (juce::AffineTransform::scale ((float) pixelsPerUnit));
        for (const auto& c : controls)
            SkinDesign::paintControl (g, c, c.defaultFrame());
    }
    skin.images[backgroundName] = background;
    for (const auto& c : controls)
        skin.images[fileNameOf (c)] = makeStrip (c, panel);
    skin.skinFile = skinFileText (controls);
    return skin;
}

// Writing stops at the first failure, and files already written stay. The skin file comes first,
// then the images in the map's name order.
juce::Result write (const MadeSkin& skin, const juce::File& folder)
{
    if (! folder.createDirectory())
        return juce::Result::fail ("cannot create " + folder.getFullPathName());
    if (! folder.getChildFile (skinFileName).replaceWithText (skin.skinFile, false, false, "\n"))
        return juce::Result::fail ("cannot write " + folder.getChildFile (skinFileName).getFullPathName());

    // Each image is stored as PNG data whatever its file name's extension.
    juce::PNGImageFormat png;
    for (const auto& [name, image] : skin.images)
    {
        const auto file = folder.getChildFile (name);
        juce::MemoryOutputStream data;
        if (! png.writeImageToStream (image, data) || ! file.replaceWithData (data.getData(), data.getDataSize()))
            return juce::Result::fail ("cannot write " + file.getFullPathName());
    }
    return juce::Result::ok();
}

juce::Image preview (const MadeSkin& skin, const std::vector<SkinDesign::Control>& controls,
                     const std::map<juce::String, double>& values, double scale, const ReadoutText& readoutText)
{
    // at() throws when there is no background, so preview needs a skin that make produced.
    const auto& background = skin.images.at (backgroundName);
    juce::Image page (juce::Image::RGB, (int) (background.getWidth() * scale), (int) (background.getHeight() * scale), true,
                      juce::SoftwareImageType());
    juce::Graphics g (page);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (background, 0, 0, page.getWidth(), page.getHeight(), 0, 0, background.getWidth(), background.getHeight());

    for (const auto& c : controls)
    {
        const auto area = inPixels (c.area);
        const auto found = values.find (c.id);
        const double value = found != values.end() ? found->second : c.range.defaultValue;
        // The proportion is clamped. A knob over 0 … 10 at 2.5 with last frame 20 gives proportion
        // 0.25 and position 5.
        const double proportion = juce::jlimit (0.0, 1.0, (value - c.range.minimum) / (c.range.maximum - c.range.minimum));
        const double position = c.lastFrame() * proportion;

        // As the skin's views place and draw a control.
        const int left = (int) std::floor (scale * area.getX()), top = (int) std::floor (scale * area.getY());
        const juce::Rectangle<int> view (left, top, (int) std::ceil (scale * area.getRight()) - left,
                                         (int) std::ceil (scale * area.getBottom()) - top);
        // A switch shows frame 1 for any value above its minimum and frame 0 at or below it; other
        // controls truncate the position, so 5.4 shows frame 5.
        const int frame = c.typeCode() == 2 ? (position != 0.0 ? 1 : 0) : (int) position;
        const auto& strip = skin.images.at (fileNameOf (c));
        const auto drawFrame = [&] (int k)
        {
            g.drawImage (strip, view.getX(), view.getY(), view.getWidth(), view.getHeight(),
                         0, k * area.getHeight(), area.getWidth(), area.getHeight());
        };
        drawFrame (frame);
        // A position of 5.4 blends frame 6 over frame 5 at opacity 0.4. Only the meter does this,
        // and the last frame has no next frame to blend.
        const auto fraction = (float) (position - frame);
        if (c.interpolates() && fraction != 0.0f && frame < c.lastFrame())
        {
            g.setOpacity (fraction);
            drawFrame (frame + 1);
            g.setOpacity (1.0f);
        }
        // The readout rectangle is scaled like the view, and no text is drawn when readoutText is
        // empty.
        if (const auto readout = inPixels (c.readoutArea()); ! readout.isEmpty() && readoutText != nullptr)
            SkinCompGUI::drawReadout (g, readoutText (c.id, value), (readout.toDouble() * scale).toFloat());
    }
    return page;
}

juce::StringArray differences (const MadeSkin& skin, const juce::File& folder)
{
    juce::StringArray found;
    const auto file = folder.getChildFile (skinFileName);
    // The file's text is compared exactly, so a missing file, which loads as empty text, also
    // counts as differing.
    if (file.loadFileAsString() != skin.skinFile)
        found.add (file.getFullPathName() + ": differs from the skin file the design makes");

    for (const auto& [name, image] : skin.images)
    {
        const auto stored = decode (folder.getChildFile (name));
        if (! stored.isValid())
            found.add (folder.getChildFile (name).getFullPathName() + ": missing or unreadable");
        else if (! samePixels (stored.convertedToFormat (juce::Image::RGB), image))
            found.add (folder.getChildFile (name).getFullPathName() + ": differs from the image the design makes");
    }

    // Only files directly in the folder are searched, not subfolders. Any file that is neither the
    // skin file nor a made image is reported.
    for (const auto& other : folder.findChildFiles (juce::File::findFiles, false, "*"))
        if (other.getFileName() != skinFileName && skin.images.count (other.getFileName()) == 0)
            found.add (other.getFullPathName() + ": not part of the skin");
    return found;
}
}
