/*
 * Reads skin controls with Skin::readSkin and checks how each SkinComp attribute is parsed,
 * limited or defaulted. It then checks the frame position derived from a control's value, the
 * strip file found beside the skin file, the overlay images, the bounds limits, and the SkinKnob
 * each control creates. Each test parses a small <skin><comps> document and inspects
 * getCompList(). Tests whose updates arrive through messages call dispatchMessages before
 * checking.
 */
#include <gtest/gtest.h>

#include "frame/Skin.h"
#include "frame/SkinFixture.h"
#include "views/SkinKnob.h"

namespace
{
// The defaults are what an element with no attributes must give, as the "allAbsent" case uses them
// unchanged.
struct ExpectedComp
{
    bool interpolation = false, useControlArea = false;
    juce::String name;
    int sensitivity = 100;
    juce::Rectangle<int> graphicArea, controlArea;
    int type = 0, clip = 0, start = 0, end = 0;
    juce::String title, help;
    double gradient = 0.0;
    int parameterIndex = 0;
};

struct ParseCase
{
    const char* label;
    const char* element;
    ExpectedComp expected;
};

// These are the values expected for the "everything" case. Sensitivity "250.7" reads as 250, and
// start stays 0.
ExpectedComp full()
{
    ExpectedComp e;
    e.interpolation = true;
    e.useControlArea = true;
    e.name = "threshold";
    e.sensitivity = 250;
    e.graphicArea = { 10, 20, 30, 40 };
    e.controlArea = { 1, 2, 3, 4 };
    e.type = 1;
    e.clip = 1;
    e.end = 63;
    e.title = "Thresh";
    e.help = "drag me";
    e.gradient = 0.25;
    e.parameterIndex = 7;
    return e;
}

// Starts from the defaults and changes only the fields one case differs in.
ExpectedComp with (std::function<void (ExpectedComp&)> change)
{
    ExpectedComp e;
    change (e);
    return e;
}

class SkinCompParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P (SkinCompParsing, ReadsEveryAttribute)
{
    Skin skin;
    auto xml = juce::parseXML (juce::String ("<skin bounds='0,0,100,100'><comps>") + GetParam().element + "</comps></skin>");
    ASSERT_NE (xml, nullptr);
    skin.readSkin (*xml);
    dispatchMessages(); // area drivers signal asynchronously

    ASSERT_EQ (skin.getCompList().size(), 1);
    auto& c = *skin.getCompList().getItem (0);
    const auto& e = GetParam().expected;

    EXPECT_EQ ((bool) c.interpolation.getValue(), e.interpolation);
    EXPECT_EQ ((bool) c.useControlArea.getValue(), e.useControlArea);
    EXPECT_EQ (c.getName(), e.name);
    EXPECT_EQ (c.getSensitivity(), e.sensitivity);
    EXPECT_EQ (c.getGraphicArea().getBounds(), e.graphicArea);
    EXPECT_EQ (c.getControlArea().getBounds(), e.controlArea);
    EXPECT_EQ (c.getType(), e.type);
    EXPECT_EQ (c.getClip(), e.clip);
    EXPECT_EQ (c.getFrameRange(), juce::Range<int> (e.start, e.end));
    // The frame count must equal end minus start, e.g. 63 for start 0 and end 63.
    EXPECT_EQ (c.getNumFrames(), e.end - e.start);
    EXPECT_EQ (c.getTitle(), e.title);
    EXPECT_EQ (c.getHelp(), e.help);
    EXPECT_DOUBLE_EQ ((double) c.gradient.getValue(), e.gradient);
    EXPECT_EQ (c.getParameterIndex(), e.parameterIndex);
}

// Bad input is limited rather than rejected. A start above end drops to end; sensitivity is held
// to 1..100000, with NaN keeping 100; gradient is held to 0..1, with NaN keeping 0. Frames are
// limited to ±maxFrameNumber, and type and clip are held to the int range.
INSTANTIATE_TEST_SUITE_P (Cases, SkinCompParsing,
    ::testing::Values (
        ParseCase { "allAbsent", "<c/>", {} },
        ParseCase { "everything",
                    "<knob interpolation='1' usecontrollarea='yes' id='threshold' sensitivity='250.7' "
                    "graphicarea='10,20,30,40' controllarea='1,2,3,4' type='1' clip='1' start='0' end='63' "
                    "title='Thresh' help='drag me' gradient='0.25' parameterIndex='7'/>",
                    full() },
        // Without "usecontrollarea" the control area follows the graphic area.
        ParseCase { "controlAreaFollows", "<c graphicarea='5,6,7,8' controllarea='1,2,3,4'/>",
                    with ([] (auto& e) { e.graphicArea = e.controlArea = { 5, 6, 7, 8 }; }) },
        ParseCase { "boolTexts", "<c interpolation='  True' usecontrollarea='no'/>",
                    with ([] (auto& e) { e.interpolation = true; }) },
        ParseCase { "startAboveEnd", "<c start='10' end='5'/>", with ([] (auto& e) { e.start = e.end = 5; }) },
        ParseCase { "integerTexts", "<c type='3.7' clip=' -2x' start='+2' end='4 frames'/>",
                    with ([] (auto& e) { e.type = 3; e.clip = -2; e.start = 2; e.end = 4; }) },
        ParseCase { "zeroSensitivity", "<c sensitivity='0'/>", with ([] (auto& e) { e.sensitivity = 1; }) },
        ParseCase { "negativeSensitivity", "<c sensitivity='-50'/>", with ([] (auto& e) { e.sensitivity = 1; }) },
        ParseCase { "hugeSensitivity", "<c sensitivity='1e400'/>", with ([] (auto& e) { e.sensitivity = 100000; }) },
        ParseCase { "nanSensitivity", "<c sensitivity='nan'/>", {} },
        ParseCase { "gradientAboveOne", "<c gradient='2'/>", with ([] (auto& e) { e.gradient = 1.0; }) },
        ParseCase { "gradientBelowZero", "<c gradient='-0.5'/>", {} },
        ParseCase { "gradientNan", "<c gradient='nan'/>", {} },
        ParseCase { "hugeFrames", "<c start='99999999999' end='99999999999'/>",
                    with ([] (auto& e) { e.start = e.end = SkinComp::maxFrameNumber; }) },
        ParseCase { "hugeNegativeStart", "<c start='-99999999999' end='5'/>",
                    with ([] (auto& e) { e.start = -SkinComp::maxFrameNumber; e.end = 5; }) },
        ParseCase { "hugeType", "<c type='99999999999' clip='-99999999999'/>",
                    with ([] (auto& e) { e.type = std::numeric_limits<int>::max(); e.clip = std::numeric_limits<int>::min(); }) }),
    [] (const auto& info) { return std::string (info.param.label); });

// Only the middle control sets an index. The third still gets 2, its position, not 10.
TEST (SkinComp, DefaultParameterIndexIsThePositionInTheSkin)
{
    Skin skin;
    auto xml = juce::parseXML ("<skin><comps><a/><b parameterIndex='9'/><c/></comps></skin>");
    skin.readSkin (*xml);

    ASSERT_EQ (skin.getCompList().size(), 3);
    EXPECT_EQ (skin.getCompList().getItem (0)->getParameterIndex(), 0);
    EXPECT_EQ (skin.getCompList().getItem (1)->getParameterIndex(), 9);
    EXPECT_EQ (skin.getCompList().getItem (2)->getParameterIndex(), 2);
}

struct FrameCase
{
    const char* label;
    int start, end;
    double value, position;
};

class SkinCompFramePosition : public ::testing::TestWithParam<FrameCase> {};

// The position is start plus value times (end minus start). For example, 10 + 0.25 × 10 = 12.5.
// Values are first limited to 0..1, so 3.0 gives 10.
TEST_P (SkinCompFramePosition, FollowsTheValue)
{
    const auto& p = GetParam();
    Skin skin;
    auto xml = juce::parseXML ("<skin><comps><c start='" + juce::String (p.start) + "' end='" + juce::String (p.end) + "'/></comps></skin>");
    skin.readSkin (*xml);
    auto& c = *skin.getCompList().getItem (0);

    c.setValue (p.value);
    EXPECT_DOUBLE_EQ (c.getFramePosition(), p.position);
}

INSTANTIATE_TEST_SUITE_P (Cases, SkinCompFramePosition,
    ::testing::Values (FrameCase { "middle", 0, 63, 0.5, 31.5 },
                       FrameCase { "switch", 0, 3, 0.34, 1.02 },
                       FrameCase { "offsetStart", 10, 20, 0.25, 12.5 },
                       FrameCase { "valueAboveOneIsLimited", 0, 10, 3.0, 10.0 },
                       FrameCase { "negativeValueIsLimited", 0, 10, -1.0, 0.0 }),
    [] (const auto& info) { return std::string (info.param.label); });

// A NaN value is ignored, so the earlier 0.4 remains.
TEST (SkinComp, NotANumberLeavesTheValue)
{
    SkinComp c (nullptr);
    c.setValue (0.4);
    c.setValue (std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ (c.getValue(), 0.4);
}

TEST (SkinComp, StripIsReadFromTheIdNextToTheSkinFile)
{
    SkinFolder fixture;
    fixture.writeStrip ("knob", 8, 5, 4);
    SkinFolder::writePng (fixture.skins.getChildFile ("outside.jpg"), juce::Image (juce::Image::RGB, 3, 3, true));

    Skin skin;
    // The four ids cover a plain name, a relative path out of the folder, a name with no file, and
    // an absolute path.
    ASSERT_TRUE (skin.loadFromFile (fixture.writeSkinFile (
        "<skin><comps><c id='knob'/><c id='../outside'/><c id='missing'/>"
        "<c id='" + fixture.skins.getChildFile ("outside").getFullPathName() + "'/></comps></skin>")));

    auto& comps = skin.getCompList();
    // The strip is the id plus ".jpg" in the skin file's folder, even when that file is missing.
    EXPECT_EQ (comps.getItem (0)->getStripFile(), fixture.folder.getChildFile ("knob.jpg"));
    EXPECT_EQ (comps.getItem (2)->getStripFile(), fixture.folder.getChildFile ("missing.jpg"));

    // Ids with a path name no file, even when the file they point at exists.
    EXPECT_EQ (comps.getItem (1)->getStripFile(), juce::File());
    EXPECT_EQ (comps.getItem (3)->getStripFile(), juce::File());

    // A control of a skin read from no file has no strip.
    Skin unread;
    // A skin read from XML in memory has no folder, so no strip can be found for it.
    unread.readSkin (*juce::parseXML ("<skin><comps><c id='knob'/></comps></skin>"));
    EXPECT_EQ (unread.getCompList().getItem (0)->getStripFile(), juce::File());
}

TEST (SkinComp, OverlayUsesTheClipAndGradientOfTheFile)
{
    Skin skin;
    auto xml = juce::parseXML ("<skin><comps><c clip='1'/><c clip='5'/><c clip='0' gradient='0.1'/></comps></skin>");
    skin.readSkin (*xml);
    auto& comps = skin.getCompList();

    // Clip 1 draws an ellipse filling the given size. The centre is opaque and the corner is
    // transparent, and the image's width follows the rectangle's size, not its position.
    const auto ellipse = comps.getItem (0)->renderOverlay ({ 3, 4, 100, 60 });
    EXPECT_EQ (ellipse.getWidth(), 100);
    EXPECT_EQ (ellipse.getPixelAt (50, 30).getAlpha(), 255);
    EXPECT_EQ (ellipse.getPixelAt (0, 0).getAlpha(), 0);

    EXPECT_EQ (comps.getItem (1)->renderOverlay ({ 0, 0, 100, 60 }).getPixelAt (50, 30).getAlpha(), 0);

    // With clip 0 and gradient 0.1, the test expects (5,3) fully opaque and the left edge at
    // mid-height below alpha 64.
    const auto soft = comps.getItem (2)->renderOverlay ({ 0, 0, 100, 60 });
    EXPECT_EQ (soft.getPixelAt (5, 3).getAlpha(), 255);
    EXPECT_LT (soft.getPixelAt (0, 30).getAlpha(), 64);
}

TEST (SkinComp, BoundsConstraintKeepsAUsableRectangle)
{
    SkinComp c (nullptr);
    juce::Rectangle<int> r (-5, -6, 1, 2);
    // A rectangle at negative coordinates is moved to the origin, and its 1×2 size is raised to
    // 4×4.
    c.checkBounds (r, {}, {}, false, false, false, false);
    EXPECT_EQ (r, juce::Rectangle<int> (0, 0, 4, 4));
}

TEST (SkinComp, UnboundControlsGetAKnobShownOnlyForInputKinds)
{
    Skin skin;
    auto xml = juce::parseXML ("<skin><comps><c type='0'/><c type='1' sensitivity='300'/><c type='2'/><c type='7'/></comps></skin>");
    skin.readSkin (*xml);
    auto& comps = skin.getCompList();

    // Every control creates a SkinKnob. Only types 1 and 2 are visible, while 0 and 7 are hidden.
    const bool visible[] = { false, true, true, false };
    for (int i = 0; i < 4; ++i)
    {
        auto control = comps.getItem (i)->createControl();
        auto* knob = dynamic_cast<SkinKnob*> (control.get());
        ASSERT_NE (knob, nullptr);
        EXPECT_EQ (knob->isVisible(), visible[i]) << i;
    }

    auto control = comps.getItem (1)->createControl();
    auto& knob = dynamic_cast<SkinKnob&> (*control);
    // The control's sensitivity becomes the knob's mouse-drag sensitivity.
    EXPECT_EQ (knob.getMouseDragSensitivity(), 300);

    // The knob drives the control, and follows the control's changes.
    knob.setValue (0.75, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (comps.getItem (1)->getValue(), 0.75);
    comps.getItem (1)->setValue (0.25);
    dispatchMessages();
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.25);
}
}
