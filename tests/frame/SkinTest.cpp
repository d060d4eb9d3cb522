#include <gtest/gtest.h>

#include "frame/Skin.h"
#include "frame/SkinFiles.h"
#include "frame/SkinScaleRow.h"
#include "frame/SkinFixture.h"
#include "frame/TemporaryDataFolders.h"
#include "ScopedScreen.h"
#include "../toolkit/PaintSupport.h"

#include <sys/stat.h>

namespace
{
std::unique_ptr<juce::XmlElement> xml (const juce::String& text)
{
    auto e = juce::parseXML (text);
    EXPECT_NE (e, nullptr) << text;
    return e;
}

TEST (Skin, ReadsTheRootAndEveryChildOfTheFirstCompsElement)
{
    Skin skin;
    skin.readSkin (*xml ("<anything name='Dark' screenRatio='0.8' bounds='10,20,900,556'>"
                         "<other><x id='no'/></other>"
                         "<COMPS><a id='first'/><b id='second'/>text<c id='third'/></COMPS>"
                         "<comps><d id='ignored'/></comps></anything>"));

    EXPECT_EQ (skin.getName(), "Dark");
    EXPECT_DOUBLE_EQ (skin.getScreenRatio(), 0.8);
    EXPECT_EQ (skin.getBoundsDriver().getBounds(), juce::Rectangle<int> (10, 20, 900, 556));
    EXPECT_EQ (skin.getWidth(), 900);
    EXPECT_EQ (skin.getHeight(), 556);

    // Text inside "comps" is a control too, with every attribute absent.
    auto& comps = skin.getCompList();
    ASSERT_EQ (comps.size(), 4);
    EXPECT_EQ (comps.getItem (0)->getName(), "first");
    EXPECT_EQ (comps.getItem (1)->getName(), "second");
    EXPECT_EQ (comps.getItem (2)->getName(), "");
    EXPECT_EQ (comps.getItem (3)->getName(), "third");
}

TEST (Skin, MissingAttributesAndCompsGiveAnEmptySkin)
{
    Skin skin;
    skin.readSkin (*xml ("<skin/>"));
    EXPECT_EQ (skin.getName(), "");
    EXPECT_DOUBLE_EQ (skin.getScreenRatio(), 0.5);
    EXPECT_EQ (skin.getBoundsDriver().getBounds(), juce::Rectangle<int>());
    EXPECT_EQ (skin.getCompList().size(), 0);
    // Width and height 0 make both quotients infinite: the upper limit.
    skin.resetScale();
    EXPECT_DOUBLE_EQ (skin.getScale(), Skin::maxScale);
}

TEST (Skin, ASecondReadReplacesTheControls)
{
    Skin skin;
    skin.readSkin (*xml ("<skin><comps><a id='1'/><a id='2'/><a id='3'/></comps></skin>"));
    juce::WeakReference<SkinComp> old = skin.getCompList().getItem (0);

    skin.readSkin (*xml ("<skin name='b'><comps><a id='4'/></comps></skin>"));
    EXPECT_EQ (old.get(), nullptr);
    ASSERT_EQ (skin.getCompList().size(), 1);
    EXPECT_EQ (skin.getCompList().getItem (0)->getName(), "4");
}

TEST (Skin, FindCompReturnsTheLastExactMatch)
{
    Skin skin;
    skin.readSkin (*xml ("<skin><comps><a id='gain'/><b id='Gain'/><c id='gain'/><d id='x'/></comps></skin>"));
    auto& comps = skin.getCompList();
    EXPECT_EQ (skin.findComp ("gain"), comps.getItem (2));
    EXPECT_EQ (skin.findComp ("Gain"), comps.getItem (1));
    EXPECT_EQ (skin.findComp ("GAIN"), nullptr);
}

struct DefaultScaleCase
{
    const char* label;
    const char* bounds;
    double ratio;
    int displayWidth, displayHeight;
    double scale;
};

class SkinDefaultScale : public ::testing::TestWithParam<DefaultScaleCase> {};

TEST_P (SkinDefaultScale, FitsTheScreenRatioOfTheDisplay)
{
    const auto& p = GetParam();
    Skin skin;
    skin.readSkin (*xml ("<skin bounds='" + juce::String (p.bounds) + "' screenRatio='" + juce::String (p.ratio) + "'/>"));
    EXPECT_NEAR (skin.getDefaultScaleFor ({ p.displayWidth, p.displayHeight }), p.scale, 1e-12);
}

INSTANTIATE_TEST_SUITE_P (Cases, SkinDefaultScale,
    ::testing::Values (DefaultScaleCase { "wideDisplay", "0,0,900,556", 0.5, 2560, 1440, 720.0 / 556 },
                       DefaultScaleCase { "fullHd", "0,0,900,556", 0.5, 1920, 1080, 540.0 / 556 },
                       DefaultScaleCase { "widthLimits", "0,0,1000,100", 0.5, 1920, 1080, 0.96 },
                       DefaultScaleCase { "ratioCutToWholePixels", "0,0,100,100", 0.333, 1000, 1000, 3.33 }),
    [] (const auto& info) { return std::string (info.param.label); });

TEST (Skin, WithoutADisplayTheDefaultScaleUsesTheFallbackDisplay)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        GTEST_SKIP() << "a display is attached";

    Skin skin;
    skin.readSkin (*xml ("<skin bounds='0,0,900,556'/>"));
    EXPECT_NEAR (skin.getDefaultScale(), 540.0 / 556, 1e-12);
}

TEST (Skin, ASkinReadWhileNobodyShowsItStaysUnscaled)
{
    // Scaling to the display would connect to it: only a shown skin may. Another skin shown
    // in the same process (another instance's editor) changes nothing.
    Skin shown;
    shown.readSkin (*xml ("<skin bounds='0,0,900,556'/>"));
    const Skin::ImageUse page (shown, 1.0);
    Skin skin;
    skin.readSkin (*xml ("<skin bounds='0,0,900,556'/>"));
    EXPECT_FALSE (skin.isShown());
    EXPECT_EQ (skin.getScale(), -1.0) << "never scaled: the page that shows it scales it";

    const Skin::ImageUse use (skin, 1.0);
    EXPECT_TRUE (skin.isShown());
    skin.readSkin (*xml ("<skin bounds='0,0,900,556'/>"));
    EXPECT_DOUBLE_EQ (skin.getScale(), skin.getDefaultScale());
}

TEST (Skin, ForgettingTheScaleGivesWhatANewInstancesSkinHas)
{
    Skin skin;
    skin.readSkin (*xml ("<skin bounds='0,0,900,556'/>"));
    skin.setScale (1.5, true);
    skin.forgetScale();
    EXPECT_EQ (skin.getScale(), -1.0) << "not shown: unscaled";

    skin.setScale (1.5, true);
    const Skin::ImageUse use (skin, 1.0);
    skin.forgetScale();
    EXPECT_DOUBLE_EQ (skin.getScale(), skin.getDefaultScale()) << "shown: the scale a new page gives it";
}

struct ScaleCase
{
    const char* label;
    double requested, result;
};

class SkinScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P (SkinScale, IsLimitedTo0_2Through5)
{
    Skin skin;
    skin.setScale (1.0, true);
    skin.setScale (GetParam().requested, true);
    EXPECT_DOUBLE_EQ (skin.getScale(), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P (Cases, SkinScale,
    ::testing::Values (ScaleCase { "below", 0.1, 0.2 },
                       ScaleCase { "above", 7.5, 5.0 },
                       ScaleCase { "inside", 1.25, 1.25 },
                       ScaleCase { "negative", -3.0, 0.2 },
                       ScaleCase { "infinite", std::numeric_limits<double>::infinity(), 5.0 },
                       ScaleCase { "notANumber", std::numeric_limits<double>::quiet_NaN(), 1.0 }),
    [] (const auto& info) { return std::string (info.param.label); });

TEST (Skin, SetScaleTellsSkinAndControlsOnlyOnChange)
{
    Skin skin;
    skin.readSkin (*xml ("<skin bounds='0,0,100,100'><comps><a/><b/></comps></skin>"));
    dispatchMessages();

    ChangeCounter skinHeard, compHeard;
    skin.addChangeListener (&skinHeard);
    skin.getCompList().getItem (0)->addChangeListener (&compHeard);

    skin.setScale (skin.getScale(), true);
    dispatchMessages();
    EXPECT_EQ (skinHeard.count, 0);
    EXPECT_EQ (compHeard.count, 0);

    skin.setScale (1.5, true);
    EXPECT_EQ (compHeard.count, 1); // synchronously, before any message is delivered
    dispatchMessages();
    EXPECT_GE (skinHeard.count, 1);

    skin.getCompList().getItem (0)->removeChangeListener (&compHeard);
    skin.removeChangeListener (&skinHeard);
}

TEST (Skin, ScaleRowEditsAreLimitedAndWrittenBack)
{
    Skin skin;
    skin.readSkin (*xml ("<skin bounds='0,0,100,100'/>"));
    skin.setScale (1.0, true);
    dispatchMessages();
    skin.viewBounds = { 0, 0, 100, 100 };

    juce::OwnedArray<juce::PropertyComponent> rows;
    rows.addArray (skin.getPropertyComponents());
    ASSERT_EQ (rows.size(), 3);
    EXPECT_EQ (rows[0]->getComponentID(), "SkinScale");
    EXPECT_EQ (rows[1]->getComponentID(), "SkinScaleReset");
    EXPECT_EQ (rows[2]->getComponentID(), "SkinReadouts");
    EXPECT_EQ (rows[2]->getName(), "show parameter readouts");
    EXPECT_EQ (skin.getPropertySectionTitle(), "ui");

    auto* scaleRow = dynamic_cast<SkinScaleRow*> (rows[0]);
    ASSERT_NE (scaleRow, nullptr);
    auto* slider = &scaleRow->getSlider();
    slider->setValue (0.1);
    dispatchMessages();
    EXPECT_DOUBLE_EQ (skin.getScale(), 0.2);
    EXPECT_DOUBLE_EQ (slider->getValue(), 0.2);
    EXPECT_EQ (skin.viewBounds.getWidth(), 0);

    // Continuous, shown with two decimals.
    slider->setValue (0.5044444);
    dispatchMessages();
    EXPECT_DOUBLE_EQ (skin.getScale(), 0.5044444);
    EXPECT_EQ (slider->getTextFromValue (slider->getValue()), "0.50");

    // "reset" goes back to the default scale.
    dynamic_cast<juce::ButtonPropertyComponent&> (*rows[1]).buttonClicked();
    EXPECT_DOUBLE_EQ (skin.getScale(), juce::jlimit (Skin::minScale, Skin::maxScale, skin.getDefaultScale()));
    EXPECT_NE (skin.getScale(), 0.2);
}

//==============================================================================
// The scale and the screen: a skin never gets larger than the room its editor has on screen.

struct RoomCase
{
    const char* label;
    int roomWidth, roomHeight;
    double requested, scale;
};

class SkinRoom : public ::testing::TestWithParam<RoomCase> {};

TEST_P (SkinRoom, theScaleIsAtMostTheLargestThatFitsTheRoom)
{
    const auto& c = GetParam();
    Skin skin;
    skin.readSkin (*xml ("<skin bounds='0,0,1800,720'/>"));
    const Skin::ImageUse page (skin, 1.0);
    skin.setFitArea ({ 0, 0, c.roomWidth, c.roomHeight });
    skin.setScale (c.requested, true);

    EXPECT_NEAR (skin.getScale(), c.scale, 1e-12);
    if (skin.getScale() > Skin::minScale)
    {
        EXPECT_LE ((int) (skin.getWidth() * skin.getScale()), c.roomWidth);
        EXPECT_LE ((int) (skin.getHeight() * skin.getScale()), c.roomHeight);
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, SkinRoom,
    ::testing::Values (RoomCase { "laptopScreenWidthLimits", 1280, 724, 5.0, 1280.0 / 1800 },
                       RoomCase { "shortRoomHeightLimits", 1920, 300, 1.0, 300.0 / 720 },
                       RoomCase { "aScaleThatFitsStays", 3840, 2100, 1.5, 1.5 },
                       RoomCase { "aHugeRoomKeepsTheUpperLimit", 20000, 20000, 7.0, 5.0 },
                       RoomCase { "aTinyRoomKeepsTheLowerLimit", 100, 100, 1.0, 0.2 }),
    [] (const auto& info) { return std::string (info.param.label); });

TEST (Skin, aSmallerRoomBringsTheScaleDownAndTheViewSizesItselfAgain)
{
    Skin skin;
    skin.readSkin (*xml ("<skin bounds='0,0,1800,720'><comps><a/></comps></skin>"));
    const Skin::ImageUse page (skin, 1.0);
    skin.setFitArea ({ 0, 0, 3840, 2100 });
    skin.setScale (1.5, true);
    skin.viewBounds = { 0, 0, 2700, 1080 };
    dispatchMessages();

    ChangeCounter compHeard;
    skin.getCompList().getItem (0)->addChangeListener (&compHeard);
    skin.setFitArea ({ 0, 0, 1280, 724 });
    EXPECT_NEAR (skin.getScale(), 1280.0 / 1800, 1e-12);
    EXPECT_EQ (skin.viewBounds.getWidth(), 0);
    EXPECT_EQ (compHeard.count, 1);

    // A larger room leaves a scale that fits as it is.
    skin.setFitArea ({ 0, 0, 3840, 2100 });
    EXPECT_NEAR (skin.getScale(), 1280.0 / 1800, 1e-12);
    skin.getCompList().getItem (0)->removeChangeListener (&compHeard);
}

TEST (Skin, withoutARoomOfItsOwnTheMainDisplaysWorkAreaLimitsAShownSkin)
{
    const ScopedScreen screen (1280, 800, 28);
    Skin skin;
    skin.readSkin (*xml ("<skin bounds='0,0,1800,720'/>"));
    EXPECT_EQ (skin.getFitArea(), screen.getWorkArea());
    const Skin::ImageUse page (skin, 1.0);
    skin.setScale (5.0, true);
    EXPECT_NEAR (skin.getScale(), 1280.0 / 1800, 1e-12);

    const ScopedScreen shortScreen (1920, 600, 40);
    EXPECT_NEAR (skin.getLargestScale(), 560.0 / 720, 1e-12);
}

TEST (Skin, aScaleGivenWhileNobodyShowsTheSkinMeetsNoScreenUntilItIsShown)
{
    // A state restored without an editor keeps its scale, whatever room the screen of the
    // moment would leave: the screen applies once an editor shows the skin.
    const ScopedScreen screen (1280, 800, 28);
    Skin skin;
    skin.readSkin (*xml ("<skin bounds='0,0,1800,720'/>"));
    skin.setFitArea ({ 0, 0, 1280, 724 });
    skin.setScale (2.5, true);
    EXPECT_DOUBLE_EQ (skin.getScale(), 2.5);
    skin.setScale (7.0, true);
    EXPECT_DOUBLE_EQ (skin.getScale(), Skin::maxScale) << "the fixed limits hold on every machine";

    const Skin::ImageUse page (skin, 1.0);
    skin.setFitArea ({ 0, 0, 1280, 724 });
    EXPECT_NEAR (skin.getScale(), 1280.0 / 1800, 1e-12) << "the editor gives it its room";
}

namespace
{
    /** The left button at x, having gone down at downX (a drag when they differ). */
    juce::MouseEvent mouseAt (juce::Component& c, float x, float y, float downX)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), { x, y },
                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &c, &c, now, { downX, y }, now - juce::RelativeTime::seconds (1.0), 1, x != downX };
    }

    /** The "scale" row of a 1800 × 720 skin at 0.5 whose room on screen is 1280 × 724, in a
        panel, 600 pixels wide. */
    struct ScaleRow : ::testing::Test
    {
        ScaleRow()
        {
            skin.readSkin (*xml ("<skin bounds='0,0,1800,720'/>"));
            skin.setFitArea ({ 0, 0, 1280, 724 });
            skin.setScale (0.5, true);
            dispatchMessages();
            rows.addArray (skin.getPropertyComponents());
            row = dynamic_cast<SkinScaleRow*> (rows[0]);
            panel.setBounds (0, 0, 800, 100);
            if (row != nullptr)
            {
                panel.addAndMakeVisible (row);
                row->setBounds (0, 0, 600, 25);
            }
        }

        ~ScaleRow() override { panel.removeAllChildren(); }

        Skin skin;
        juce::OwnedArray<juce::PropertyComponent> rows;
        SkinScaleRow* row = nullptr;
        juce::Component panel;
    };
}

TEST_F (ScaleRow, offersTheScreensScalesAndAPressLeavesTheScaleWhereItIs)
{
    ASSERT_NE (row, nullptr);
    auto& slider = row->getSlider();
    EXPECT_DOUBLE_EQ (slider.getMinimum(), Skin::minScale);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), skin.getLargestScale());
    ASSERT_GT (slider.getWidth(), 100);

    // A press at the far end of the track, as a user's first click on the row.
    const float y = (float) slider.getHeight() / 2.0f, end = (float) slider.getWidth() - 3.0f;
    slider.mouseDown (mouseAt (slider, end, y, end));
    slider.mouseUp (mouseAt (slider, end, y, end));
    dispatchMessages();
    EXPECT_DOUBLE_EQ (skin.getScale(), 0.5);

    // A drag moves it by the distance dragged, from where it was.
    slider.mouseDown (mouseAt (slider, 10.0f, y, 10.0f));
    slider.mouseDrag (mouseAt (slider, 35.0f, y, 10.0f));
    slider.mouseUp (mouseAt (slider, 35.0f, y, 10.0f));
    dispatchMessages();
    EXPECT_GT (skin.getScale(), 0.5);
    EXPECT_LT (skin.getScale(), 0.6);

    // "reset" comes back to the default, from anywhere.
    slider.setValue (skin.getLargestScale());
    dispatchMessages();
    dynamic_cast<juce::ButtonPropertyComponent&> (*rows[1]).buttonClicked();
    EXPECT_DOUBLE_EQ (skin.getScale(), skin.getDefaultScale());
}

// The row moves under the pointer while it is dragged (the editor around it resized): the
// value follows the pointer's travel on the screen, and reaches the skin once let go.
TEST_F (ScaleRow, followsThePointersTravelAndHandsTheValueOverOnceLetGo)
{
    ASSERT_NE (row, nullptr);
    auto& slider = row->getSlider();
    const double perPixel = (slider.getMaximum() - slider.getMinimum()) / slider.getMouseDragSensitivity();

    // The pointer on the screen (the panel's coordinates) at x, as the slider sees it now.
    const float y = 10.0f, pressX = (float) slider.getScreenX() + 20.0f;
    const auto at = [&] (float x) { return x - (float) slider.getScreenX(); };
    const float downX = at (pressX);
    slider.mouseDown (mouseAt (slider, downX, y, downX));
    for (const auto& [travel, rowX] : { std::pair (20, 0), std::pair (40, -60), std::pair (60, 90), std::pair (80, 30) })
    {
        row->setBounds (rowX, 0, 600 + rowX, 25);   // the panel laid out anew under the pointer
        slider.mouseDrag (mouseAt (slider, at (pressX + (float) travel), y, downX));
        dispatchMessages();
        EXPECT_NEAR (slider.getValue(), 0.5 + travel * perPixel, 1e-9) << travel << " px to the right";
        EXPECT_DOUBLE_EQ (skin.getScale(), 0.5) << "nothing reaches the skin while the button is held";
    }
    slider.mouseUp (mouseAt (slider, at (pressX + 80.0f), y, downX));
    dispatchMessages();
    EXPECT_NEAR (skin.getScale(), 0.5 + 80 * perPixel, 1e-9);
    EXPECT_DOUBLE_EQ (slider.getValue(), skin.getScale());

    // A scale set elsewhere ("reset ui size") shows in the row.
    skin.resetScale();
    dispatchMessages();
    EXPECT_DOUBLE_EQ (slider.getValue(), skin.getScale());
}

// A click on the row opens a field on the bar, its text centred where the bar showed it
// (JUCE's starts it at the left edge); a value typed there and entered is the skin's new
// scale.
TEST_F (ScaleRow, itsValueFieldIsCentredAndTheValueTypedThereTheSkinTakes)
{
    ASSERT_NE (row, nullptr);
    auto& slider = row->getSlider();
    juce::Label* valueBox = nullptr;
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            valueBox = label;
    ASSERT_NE (valueBox, nullptr);

    // What a click on the bar does (the panel here lies on no screen, where a click would not
    // reach it).
    valueBox->showEditor();
    auto* field = valueBox->getCurrentTextEditor();
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), "0.50");

    // Its text (selected, to be typed over) lies in the middle of the bar.
    field->setHighlightedRegion ({});
    field->setCaretVisible (false);
    const auto painted = field->createComponentSnapshot (field->getLocalBounds().reduced (2), true, 1.0f);
    const auto ink = paint::inkBounds (painted, painted.getPixelAt (1, 1), 40);
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_NEAR (ink.getCentreX(), painted.getWidth() / 2, 3)
        << "the text lies at " << ink.toString() << " in a field " << painted.getWidth() << " wide";

    field->setText ("0.6");
    field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    dispatchMessages();
    EXPECT_DOUBLE_EQ (skin.getScale(), 0.6);
    EXPECT_EQ (valueBox->getCurrentTextEditor(), nullptr);
}

// The editor of a shown skin stands 82 pixels from the left edge of a 1280-pixel screen: the
// scales the user chooses stop where the room from there ends, so the window never grows
// past the edge. The row still offers the scales of the whole screen, and a window the host
// gives is filled whatever its size.
TEST_F (ScaleRow, choicesStopWhereTheRoomFromTheEditorsPlaceEnds)
{
    ASSERT_NE (row, nullptr);
    Skin::ImageUse shown (skin, 1.0);
    auto& slider = row->getSlider();
    const double screenLargest = skin.getLargestScale();
    skin.setRoomFromHere ({ 82, 0, 1198, 724 });
    const double fromHere = 1198.0 / 1800.0;
    EXPECT_DOUBLE_EQ (skin.getLargestScaleFromHere(), fromHere);
    EXPECT_DOUBLE_EQ (skin.getLargestScale(), screenLargest);

    slider.setValue (slider.getMaximum());
    dispatchMessages();
    EXPECT_DOUBLE_EQ (skin.getScale(), fromHere);
    EXPECT_DOUBLE_EQ (slider.getValue(), fromHere) << "the row shows the scale taken";
    EXPECT_DOUBLE_EQ (slider.getMaximum(), screenLargest);

    slider.setValue (0.4);
    dispatchMessages();
    EXPECT_DOUBLE_EQ (skin.getScale(), 0.4) << "below the room a choice is taken as it is";

    dynamic_cast<juce::ButtonPropertyComponent&> (*rows[1]).buttonClicked();
    EXPECT_DOUBLE_EQ (skin.getScale(), juce::jmin (skin.getDefaultScale(), fromHere));

    // A host's window wider than the room (the user dragged it): the skin fills it.
    skin.setScale (0.7, true);
    EXPECT_DOUBLE_EQ (skin.getScale(), 0.7);

    skin.setRoomFromHere ({});
    EXPECT_DOUBLE_EQ (skin.getLargestScaleFromHere(), screenLargest);
}

TEST (Skin, ScaleToFitKeepsProportions)
{
    Skin skin;
    skin.readSkin (*xml ("<skin bounds='0,0,800,500'/>"));
    EXPECT_DOUBLE_EQ (skin.getScaleToFit ({ 0, 0, 1600, 600 }), 1.2);
    EXPECT_DOUBLE_EQ (skin.getScaleToFit ({ 0, 0, 400, 600 }), 0.5);
}

TEST (Skin, LoadSkinTakesOnlyFolderNamesInsideTheSkinsFolder)
{
    SkinFolder fixture;
    fixture.writeSkinFile ("<skin name='ok'/>");
    // A readable skin file outside the skins folder, that a path could reach.
    fixture.root.getChildFile ("outside").createDirectory();
    fixture.root.getChildFile ("outside").getChildFile (ids::skin::fileName).replaceWithText ("<skin name='outside'/>");

    Skin skin;
    for (auto name : { "../outside", "", "..", "default/..", "/tmp" })
    {
        EXPECT_FALSE (skin.loadSkin (fixture.skins, name)) << name;
        EXPECT_EQ (skin.getFile(), juce::File());
    }

    ASSERT_TRUE (skin.loadSkin (fixture.skins, "default"));
    EXPECT_EQ (skin.getName(), "ok");
    EXPECT_EQ (skin.getSkinName(), "default");
    EXPECT_EQ (skin.getFile(), fixture.folder.getChildFile (ids::skin::fileName));
}

TEST (Skin, SkinsAreFoundInTheProductDataFolder)
{
    TemporaryDataFolders folders;
    TemporaryDataFolders::write (folders.common(), "e-tork/skins/default/skin.vexoskin", "<skin name='shipped'/>");

    Skin skin;
    ASSERT_TRUE (skin.loadSkin (SkinFiles::getSkinsFolder ("e-tork"), "default"));
    EXPECT_EQ (skin.getName(), "shipped");
    EXPECT_FALSE (skin.loadSkin (SkinFiles::getSkinsFolder ("e-tork"), "other"));
}

TEST (Skin, UnreadableFilesLeaveTheSkinAsItWas)
{
    SkinFolder fixture;
    const auto good = fixture.writeSkinFile ("<skin name='kept'><comps><a id='x'/></comps></skin>");
    Skin skin;
    ASSERT_TRUE (skin.loadFromFile (good));

    auto notXml = fixture.folder.getChildFile ("text.vexoskin");
    notXml.replaceWithText ("this is not xml");
    auto deep = fixture.folder.getChildFile ("deep.vexoskin");
    deep.replaceWithText (juce::String::repeatedString ("<a>", 50000) + juce::String::repeatedString ("</a>", 50000));
    auto fifo = fixture.folder.getChildFile ("pipe.vexoskin");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    for (const auto& bad : { juce::File ("/dev/zero"), fixture.folder, notXml, deep, fifo, fixture.folder.getChildFile ("missing") })
    {
        EXPECT_FALSE (skin.loadFromFile (bad)) << bad.getFullPathName();
        EXPECT_EQ (skin.getFile(), good);
        EXPECT_EQ (skin.getName(), "kept");
        ASSERT_EQ (skin.getCompList().size(), 1);
    }
}

TEST (Skin, BackgroundIsReadBesideTheSkinFile)
{
    SkinFolder fixture;
    Skin skin;
    EXPECT_EQ (skin.getBackgroundFile(), juce::File()); // no file yet
    ASSERT_TRUE (skin.loadFromFile (fixture.writeSkinFile ("<skin/>")));
    EXPECT_EQ (skin.getBackgroundFile(), fixture.folder.getChildFile ("background.jpg"));
}

TEST (Skin, NewSkinShowsReadoutsAndHasNoScaleYet)
{
    Skin skin;
    EXPECT_TRUE (skin.isShowingReadouts());
    EXPECT_DOUBLE_EQ (skin.getScale(), -1.0);
    EXPECT_DOUBLE_EQ (skin.getLoaderProgress(), 0.0);
    EXPECT_EQ (skin.getSkinName(), "");
}
}
