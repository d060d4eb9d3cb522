// The editor of an instance that shows a skin: e-tork's own default skin as a new user
// gets it, and skins that give the editor nothing to size by.
#include "../MessagePump.h"
#include "../ScopedScreen.h"
#include "../ThreadNames.h"
#include "../frame/PluginFixture.h"
#include "../toolkit/PaintSupport.h"
#include "../toolkit/SliderTestSupport.h"
#include "FindComponent.h"

#include "frame/PluginState.h"
#include "frame/VEXOSkin.h"
#include "toolkit/VEXOSkinCompParameterSlider.h"
#include "toolkit/ParameterAnalyzer.h"
#include "views/MiniHistoryGUI.h"
#include "views/SkinGUI.h"
#include "views/StatusBar.h"
#include "views/VEXOFrameGUI.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
    // Opens the instance's editor through the processor and runs the message loop for 50 ms so
    // that what the opening posted is handled before the test looks. The EXPECT only records a
    // failure, so a null pointer is returned when the processor gives no VEXOFrameGUI, and the
    // caller owns whatever comes back.
    std::unique_ptr<VEXOFrameGUI> openEditor (PluginInstance& plugin)
    {
        auto* editor = dynamic_cast<VEXOFrameGUI*> (plugin.processor->createEditorIfNeeded());
        EXPECT_NE (editor, nullptr);
        MessagePump::run (50);
        return std::unique_ptr<VEXOFrameGUI> (editor);
    }

    // The processor is told while the editor still exists and only then is the editor deleted, so
    // editorBeingDeleted always gets a live pointer; the reset also leaves the caller's pointer
    // null, which the fixture's destructor relies on.
    void closeEditor (PluginInstance& plugin, std::unique_ptr<VEXOFrameGUI>& editor)
    {
        plugin.processor->editorBeingDeleted (editor.get());
        editor.reset();
    }

    /** A new instance with empty data folders and the data the build puts into the plug-in
        bundles, as a user who installed only the bundle has it. */
    struct DefaultSkinEditor : ::testing::Test
    {
        // A test that closed its editor itself, or never opened one, leaves the pointer null and
        // is skipped here; the members are destroyed after this body, so the editor is always gone
        // before the plugin.
        ~DefaultSkinEditor() override
        {
            if (editor != nullptr)
                closeEditor (*plugin, editor);
        }

        /** Makes the instance, opens the editor and waits for the skin's pictures. */
        SkinGUI& open()
        {
            // Each call makes a new instance, so a parameterised case never sees another case's
            // values or scale.
            plugin = std::make_unique<PluginInstance> (false);
            auto& skin = plugin->product().getSkin();
            editor = openEditor (*plugin);
            // Waits up to 20 s for the loader to finish; a timeout is only recorded and the page
            // is still returned, so later checks report what was left undone.
            EXPECT_TRUE (MessagePump::runUntil ([&] { return skin.getLoaderProgress() == 1.0; }, 20000));
            auto* page = dynamic_cast<SkinGUI*> (editor->getProductView());
            // A throw is used because ASSERT macros can only return from void functions; gtest
            // reports an exception escaping a test body as a failure of that test.
            if (page == nullptr)
                throw std::runtime_error ("the editor shows no skin page");
            return *page;
        }

        // Declaration order matters: members are destroyed in reverse, so the plugin and editor go
        // before the scoped folders they read from are removed.
        TemporaryDataFolders folders;
        const juce::File shippedFolder { ETORK_SHIPPED_DATA_DIR };
        ScopedShippedDataFolder shipped { shippedFolder };
        std::unique_ptr<PluginInstance> plugin;
        std::unique_ptr<VEXOFrameGUI> editor;
    };

    TEST_F (DefaultSkinEditor, opensAtTheSkinsSizeWithBarsAndEveryControlInside)
    {
        auto& page = open();
        auto& skin = plugin->product().getSkin();
        EXPECT_EQ (skin.getFile(), shippedFolder.getChildFile ("e-tork/skins/default/skin.vexoskin"));

        // The page is the skin's size times the scale, truncated by the int cast: 1800 pixels wide
        // at a scale of 1363/1800 gives exactly 1363, at 0.7575 it gives 1363.5, cut to 1363.
        EXPECT_EQ (page.getWidth(), (int) (skin.getWidth() * skin.getScale()));
        EXPECT_EQ (page.getHeight(), (int) (skin.getHeight() * skin.getScale()));
        EXPECT_EQ (editor->getWidth(), page.getWidth());
        ASSERT_NE (editor->getToolbar(), nullptr);
        ASSERT_NE (editor->getStatusBar(), nullptr);
        // Where the bars are drawn (a wide editor scales them): a scaled bar may reach a
        // pixel under the page.
        auto drawn = [&] (juce::Component* bar) { return editor->getLocalArea (bar, bar->getLocalBounds().toFloat()); };
        // The toolbar must start at the editor's top and end within a pixel of the page; the
        // status bar must start exactly at the page's bottom and end within a pixel of the
        // editor's.
        EXPECT_EQ (drawn (editor->getToolbar()).getY(), 0.0f);
        EXPECT_NEAR (drawn (editor->getToolbar()).getBottom(), (float) page.getY(), 1.0f);
        EXPECT_EQ (drawn (editor->getStatusBar()).getY(), (float) page.getBottom());
        EXPECT_NEAR (drawn (editor->getStatusBar()).getBottom(), (float) editor->getHeight(), 1.0f);

        // One holder per comp of the skin; each holder must lie wholly inside the page, while only
        // visible controls must have a non-empty area.
        ASSERT_EQ (page.getCompControls().size(), skin.getCompList().size());
        for (auto* holder : page.getCompControls())
        {
            EXPECT_TRUE (page.getLocalBounds().contains (holder->getBounds())) << holder->getBounds().toString();
            if (auto* control = holder->getControl(); control != nullptr && control->isVisible())
            {
                EXPECT_FALSE (control->getBounds().isEmpty());
            }
        }
        // Hidden children are skipped, so only what a user can see must fit inside the editor.
        for (auto* child : editor->getChildren())
            if (child->isVisible())
            {
                EXPECT_TRUE (editor->getLocalBounds().contains (child->getBounds())) << child->getBounds().toString();
            }
    }

    enum class Gesture { dragUp, dragDown, click };

    struct ControlCase
    {
        const char* id;
        Gesture gesture;
    };

    // Joins the fixture with the case parameter, so each control runs on a fresh instance and
    // editor.
    struct SkinControl : DefaultSkinEditor, ::testing::WithParamInterface<ControlCase> {};

    TEST_P (SkinControl, changesItsParameterAndItsPicture)
    {
        auto& page = open();
        // The dynamic_cast gives null for a comp that is not a VEXOSkinComp, which the ASSERT then
        // reports like a missing id.
        auto* comp = dynamic_cast<VEXOSkinComp*> (plugin->product().getSkin().findComp (GetParam().id));
        ASSERT_NE (comp, nullptr);
        SkinCompControll* holder = nullptr;
        // The holder is found by its slider's parameter, not by position in the list; if several
        // match, the last one wins.
        for (auto* h : page.getCompControls())
            if (auto* s = dynamic_cast<ParameterSlider*> (h->getControl()); s != nullptr && s->getParameter() == comp->getParameter())
                holder = h;
        ASSERT_NE (holder, nullptr);
        // The cast to a reference throws std::bad_cast if the matched slider is some other
        // ParameterSlider.
        auto& slider = dynamic_cast<VEXOSkinCompParameterSlider&> (*holder->getControl());
        ASSERT_TRUE (slider.isVisible());

        // The snapshot covers the holder's area in page coordinates, so the later comparison
        // counts only pixels of this control.
        const auto area = holder->getBounds();
        const auto before = page.createComponentSnapshot (area);
        const double value = comp->getValue();

        slidertest::SliderDriver driver (slider);
        switch (GetParam().gesture)
        {
            // Points are in the slider's own coordinates: dragUp presses at y 90, passes 60 and
            // ends at 10, 80 pixels upwards; dragDown runs the same path the other way.
            case Gesture::dragUp:   driver.drag ({ 20, 90 }, { { 20, 60 }, { 20, 10 } }, 0); break;
            case Gesture::dragDown: driver.drag ({ 20, 10 }, { { 20, 40 }, { 20, 90 } }, 0); break;
            case Gesture::click:    driver.click(); break;
        }
        MessagePump::run (50);

        // A click expects 1 - value, e.g. a switch at 0 goes to 1 and one at 1 to 0, which only
        // holds for a two-state switch over 0 to 1.
        if (GetParam().gesture == Gesture::dragUp)
            EXPECT_GT (comp->getValue(), value);
        else if (GetParam().gesture == Gesture::dragDown)
            EXPECT_LT (comp->getValue(), value);
        else
            EXPECT_DOUBLE_EQ (comp->getValue(), 1.0 - value) << "a switch toggles";

        const auto after = page.createComponentSnapshot (area);
        int changed = 0;
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                changed += before.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;
        // More than 20 changed pixels are required, so a few edge pixels that shift on their own
        // are not taken for a new picture.
        EXPECT_GT (changed, 20) << "the picture did not follow";
    }

    INSTANTIATE_TEST_SUITE_P (DefaultSkin, SkinControl,
        ::testing::Values (ControlCase { "threshold", Gesture::dragDown },
                           ControlCase { "knee", Gesture::dragUp },
                           ControlCase { "makeup", Gesture::dragUp },
                           ControlCase { "ceiling", Gesture::dragDown },
                           ControlCase { "autoGain", Gesture::click },
                           ControlCase { "monitor", Gesture::click },
                           ControlCase { "bypass", Gesture::click }),
        [] (const auto& info) { return std::string (info.param.id); });

    // Depth-first: returns c itself when it matches, otherwise the first match in child order,
    // searching each child fully before the next; nullptr when nothing matches.
    template <typename Wanted>
    Wanted* findFirst (juce::Component& c)
    {
        if (auto* found = dynamic_cast<Wanted*> (&c))
            return found;
        for (auto* child : c.getChildren())
            if (auto* found = findFirst<Wanted> (*child))
                return found;
        return nullptr;
    }

    // The status bar as a user meets it in the editor a new user opens: the help row of a
    // knob, gone again over "clear" and over the meter (whatever the pointer lands on
    // there), the power switch's help readable at this size, and the step the undo button
    // names after a drag and after a wheel turn (as the README quotes it).
    TEST_F (DefaultSkinEditor, theStatusBarShowsWhatIsUnderThePointer)
    {
        // The third argument is the desktop panel's height, as ScreenCase names it, so the work
        // area is 32 pixels shorter than the display.
        const ScopedScreen laptop (1280, 800, 32);
        auto& page = open();
        editor->setVisible (true);   // as the host shows it: hit tests need it
        auto& bar = *editor->getStatusBar();
        auto* threshold = plugin->product().getSkin().findComp ("threshold");
        ASSERT_NE (threshold, nullptr);
        ParameterSlider* knob = nullptr;
        for (auto* h : page.getCompControls())
            if (auto* s = dynamic_cast<ParameterSlider*> (h->getControl()); s != nullptr && s->getParameter() == dynamic_cast<VEXOSkinComp*> (threshold)->getParameter())
                knob = s;
        ASSERT_NE (knob, nullptr);
        auto* history = findFirst<MiniHistoryGUI> (*editor);
        ASSERT_NE (history, nullptr);

        // Builds a mouse event at (5, 5) on c with no modifiers and no clicks; it only serves to
        // announce that the pointer entered c.
        const auto at = [&] (juce::Component& c)
        {
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {}, 1.0f, 0.0f,
                                     0.0f, 0.0f, 0.0f, &c, &c, now, { 5.0f, 5.0f }, now, 0, false);
        };
        /** The pointer comes to rest on what lies at the centre of `c`, as JUCE tells it. */
        const auto pointAt = [&] (juce::Component& c)
        {
            // The editor's hit test picks the topmost component at c's centre, so a child covering
            // c gets the event rather than c; the editor hears the enter too, and
            // showPendingHelpNow makes the bar show at once what would otherwise wait.
            auto* under = editor->getComponentAt (editor->getLocalPoint (&c, c.getLocalBounds().getCentre()));
            EXPECT_NE (under, nullptr);
            if (under == nullptr)
                return;
            under->mouseEnter (at (*under));
            if (under != editor.get())
                editor->mouseEnter (at (*under));
            editor->showPendingHelpNow();
        };
        // Gives the analyzer row as "title: text" when one is shown, else the bar's plain help
        // text, so a failure message prints whichever the bar holds.
        const auto rowText = [&]
        {
            auto* row = dynamic_cast<ParameterAnalyzer*> (bar.getHelpView());
            return row != nullptr ? row->getTitleLabel().getText() + ": " + row->getTextLabel().getText() : bar.getHelpText();
        };

        pointAt (*knob);
        EXPECT_TRUE (rowText().startsWith ("threshold: ")) << rowText();
        pointAt (history->getClearButton());
        EXPECT_EQ (bar.getHelpView(), nullptr) << rowText();

        // The knob is pointed at again first, so the later null check proves that moving onto the
        // meter removed a view that was shown.
        pointAt (*knob);
        ASSERT_NE (bar.getHelpView(), nullptr);
        // Every view named "reduction" is visited; the checks only need the last one pointed at to
        // clear the row.
        for (auto* v : page.getCompGUIs())
            if (v->getComp() != nullptr && v->getComp()->getName() == "reduction")
                pointAt (*v);
        EXPECT_EQ (bar.getHelpView(), nullptr) << rowText();

        auto* power = findComponentWithID (*editor, "Power");
        ASSERT_NE (power, nullptr);
        pointAt (*power);
        EXPECT_EQ (rowText(), "power: Switches the effect on and off.");

        auto* undo = findComponentWithID (*editor, "UndoButton");
        ASSERT_NE (undo, nullptr);
        auto& steps = *plugin->frame().getHistory();
        {
            // The watcher lives only in this block; the drag of 30 pixels has made its undo step
            // once the history reports a change, and only then is the undo button's help read.
            ChangeWatcher told (steps);
            slidertest::SliderDriver (*knob).drag ({ 20, 10 }, { { 20, 40 } }, 0);
            ASSERT_TRUE (MessagePump::runUntil ([&] { return told.hasArrived(); }));
        }
        pointAt (*undo);
        EXPECT_EQ (bar.getHelpText(), "undo: threshold");

        {
            ChangeWatcher told (steps);
            // A wheel turn is named differently from a drag: the help reads "change" and the name
            // in quotes.
            slidertest::SliderDriver (*knob).wheel (1.0f);
            ASSERT_TRUE (MessagePump::runUntil ([&] { return told.hasArrived(); }));
        }
        pointAt (*undo);
        EXPECT_EQ (bar.getHelpText(), "undo: change \"threshold\"");
    }

    TEST_F (DefaultSkinEditor, aSkinInstalledInTheDataFolderWinsOverTheBundles)
    {
        // The default skin is copied into the common data folder and its bounds halved; the
        // replace must match the attribute text exactly, or the file stays as it was and the width
        // check fails.
        const auto installed = folders.common().getChildFile ("e-tork/skins/default");
        ASSERT_TRUE (juce::File (ETORK_DEFAULT_SKIN_DIR).copyDirectoryTo (installed));
        // The installed copy is laid out at half the size.
        auto text = installed.getChildFile ("skin.vexoskin").loadFileAsString();
        installed.getChildFile ("skin.vexoskin").replaceWithText (text.replace ("bounds=\"0,0,1800,720\"", "bounds=\"0,0,900,360\""));

        auto& page = open();
        EXPECT_EQ (plugin->product().getSkin().getFile(), installed.getChildFile ("skin.vexoskin"));
        EXPECT_EQ (plugin->product().getSkin().getWidth(), 900);
        // The page follows the installed copy: 900 times the scale, truncated as for the shipped
        // skin.
        EXPECT_EQ (page.getWidth(), (int) (900 * plugin->product().getSkin().getScale()));
    }

    TEST (DefaultSkinPictures, areDecodedOnlyForEditorsSharedByThemAndLetGoWithTheLast)
    {
        TemporaryDataFolders folders;
        const ScopedShippedDataFolder shipped { juce::File (ETORK_SHIPPED_DATA_DIR) };
        PluginInstance a (false), b (false);
        auto& skinA = a.product().getSkin();
        auto& skinB = b.product().getSkin();
        // Both are set to 0 before any editor opens; the checks below then expect the pictures
        // released right at closeEditor, with no message loop run in between.
        skinA.keepPicturesMs = skinB.keepPicturesMs = 0;
        ASSERT_TRUE (a.product().hasSkin());

        // Instances without an editor decode nothing and start no thread for it.
        EXPECT_EQ (countThreadsNamed ("skinloader"), 0);
        EXPECT_EQ (SkinImages::countSets(), 0);
        EXPECT_EQ (skinA.getImages(), nullptr);

        auto editorA = openEditor (a);
        auto editorB = openEditor (b);
        ASSERT_TRUE (MessagePump::runUntil ([&] { return skinA.getLoaderProgress() == 1.0 && skinB.getLoaderProgress() == 1.0; }, 20000));
        // Both instances hold the same image set, and it is the only one, so two editors decode
        // the pictures once.
        EXPECT_EQ (skinA.getImages(), skinB.getImages());
        EXPECT_EQ (SkinImages::countSets(), 1);

        // Closing one editor releases only that instance's hold; the set stays for the other until
        // the last editor closes, after which no set and no loader thread remain.
        closeEditor (a, editorA);
        EXPECT_EQ (skinA.getImages(), nullptr);
        EXPECT_NE (skinB.getImages(), nullptr);

        closeEditor (b, editorB);
        EXPECT_EQ (SkinImages::countSets(), 0);
        EXPECT_EQ (skinB.getImages(), nullptr);
        EXPECT_EQ (countThreadsNamed ("skinloader"), 0);
    }

    //==============================================================================
    // A knob's readout shows its parameter's value as the parameter's own text does, also
    // for values between the steps of the knob's picture.
    struct ReadoutCase
    {
        const char* id;
        double value;
        double samePictureValue;   // a value whose frame pictures the knob as the value's does
    };

    void PrintTo (const ReadoutCase& c, std::ostream* os) { *os << c.id << " " << c.value; }

    struct KnobReadout : DefaultSkinEditor, ::testing::WithParamInterface<ReadoutCase> {};

    TEST_P (KnobReadout, isTheParametersOwnText)
    {
        const auto& c = GetParam();
        auto& page = open();
        SkinCompGUI* view = nullptr;
        // Unlike pictureOf, the comp is dereferenced without a null check, so every view of the
        // default skin must have a comp.
        for (auto* v : page.getCompGUIs())
            if (v->getComp()->getName() == c.id)
                view = v;
        ASSERT_NE (view, nullptr);
        auto* comp = dynamic_cast<VEXOSkinComp*> (view->getComp());
        auto* parameter = comp->getParameter();
        ASSERT_NE (parameter, nullptr);

        const auto graphic = comp->getGraphicArea().getBounds();
        // The readout area is moved into the graphic's coordinates, scaled and rounded outwards to
        // whole pixels: a readout at (110, 40) in a graphic at (100, 20) at scale 0.5 becomes (5,
        // 10).
        const auto well = ((comp->getReadoutArea() - graphic.getPosition()).toDouble() * plugin->product().getSkin().getScale())
                              .getSmallestIntegerContainer();
        // The page shows the view's cached image, which the view draws again once its comp's
        // change message has reached it (the comp passes on its parameter's).
        ChangeWatcher told (*comp);
        // Each call resets the watcher, sets the parameter, waits for the comp's change message
        // and only then snapshots the readout, so the picture is never taken before the view has
        // drawn again.
        const auto readoutAt = [&] (double value)
        {
            told.reset();
            parameter->setValue (nullptr, {}, true, value);
            EXPECT_TRUE (MessagePump::runUntil ([&] { return told.hasArrived(); }));
            return page.createComponentSnapshot (page.getLocalArea (view, well), true, 1.0f);
        };

        // The same-picture value is shown first; the readout must then match the parameter's text,
        // differ from the other text and differ in pixels, so the readout follows the value even
        // where the frame does not change.
        const auto other = readoutAt (c.samePictureValue);
        const auto otherText = comp->getReadoutText();
        const auto shown = readoutAt (c.value);

        EXPECT_EQ (comp->getReadoutText(), parameter->getTextForValue());
        ASSERT_NE (comp->getReadoutText(), otherText);
        EXPECT_FALSE (paint::samePixels (shown, other)) << "both read " << otherText;
    }

    INSTANTIATE_TEST_SUITE_P (DefaultSkin, KnobReadout,
        ::testing::Values (ReadoutCase { "threshold", -0.72, -0.5 },
                           ReadoutCase { "threshold", -5.76, -6.0 },
                           ReadoutCase { "knee", 0.515, 0.5 },
                           ReadoutCase { "makeup", 5.6, 5.5 },
                           ReadoutCase { "ceiling", -0.33, -0.3 }),
        [] (const auto& info) { return std::string (info.param.id) + "_" + juce::String (info.index).toStdString(); });

    //==============================================================================
    // A stored scale meets the screen: whatever the state holds, the editor fits the work
    // area of its display, opened after the restore or restored while open.
    struct ScreenCase
    {
        const char* label;
        int width, height, panel;   // the display, and the desktop's panel above its work area
    };

    // Recurses through every element and overwrites uiscale only where it already exists; no
    // element gains the attribute.
    void setEveryScale (juce::XmlElement& state, double scale)
    {
        if (state.hasAttribute ("uiscale"))
            state.setAttribute ("uiscale", scale);
        for (auto* child : state.getChildIterator())
            setEveryScale (*child, scale);
    }

    struct StoredScaleOnScreen : ::testing::TestWithParam<std::tuple<ScreenCase, double, bool>>
    {
        TemporaryDataFolders folders;
        ScopedShippedDataFolder shipped { juce::File (ETORK_SHIPPED_DATA_DIR) };
    };

    TEST_P (StoredScaleOnScreen, neverOpensOrIsRestoredLargerThanTheScreen)
    {
        // The tuple holds the display, the stored scale and whether the state is read while the
        // editor is open.
        const auto& [screen, stored, restoredWhileOpen] = GetParam();
        const ScopedScreen display (screen.width, screen.height, screen.panel);
        PluginInstance plugin (false);
        auto& skin = plugin.product().getSkin();

        // The state is written from the fresh instance and only its scale changed, so the read
        // restores everything else as it was.
        auto state = PluginState::write (plugin.frame());
        setEveryScale (*state, stored);
        if (! restoredWhileOpen)
        {
            ASSERT_TRUE (PluginState::read (plugin.frame(), *state));
        }
        auto editor = openEditor (plugin);
        if (restoredWhileOpen)
        {
            ASSERT_TRUE (PluginState::read (plugin.frame(), *state));
        }

        auto* page = dynamic_cast<SkinGUI*> (editor->getProductView());
        ASSERT_NE (page, nullptr);
        auto* bar = editor->getStatusBar();
        // A wide editor draws its bars scaled: where the bar lies is its transformed area.
        ASSERT_TRUE (MessagePump::runUntil ([&]
        {
            // Waits until the page is the skin's size times the scale, truncated, the editor has
            // the page's width and the status bar's transformed area runs from the page's bottom
            // to the editor's bottom.
            const auto barArea = bar->getBoundsInParent();
            return page->getWidth() == (int) (skin.getWidth() * skin.getScale()) && editor->getWidth() == page->getWidth()
                && page->getBottom() == barArea.getY() && barArea.getBottom() == editor->getHeight();
        })) << editor->getBounds().toString() << " " << page->getBounds().toString() << " " << bar->getBoundsInParent().toString();

        const auto area = display.getWorkArea();
        EXPECT_LE (editor->getWidth(), area.getWidth());
        EXPECT_LE (editor->getHeight(), area.getHeight());
        // The stored scale survives only up to the largest scale the skin allows, e.g. 5.0 becomes
        // that largest scale, while 0.4 stays when it is below it.
        EXPECT_DOUBLE_EQ (skin.getScale(), juce::jmin (stored, skin.getLargestScale()));

        // The state keeps the scale the editor shows, not the one that did not fit.
        const auto saved = PluginState::write (plugin.frame());
        // The saved state holds the scale shown, so a stored 5.0 on a small screen is written back
        // as the clamped value.
        EXPECT_DOUBLE_EQ (saved->getDoubleAttribute ("uiscale"), skin.getScale());
        closeEditor (plugin, editor);
    }

    // Four displays, two scales and two orders give 16 cases, named e.g.
    // laptop_huge_restoredWhileOpen.
    INSTANTIATE_TEST_SUITE_P (
        Screens, StoredScaleOnScreen,
        ::testing::Combine (::testing::Values (ScreenCase { "netbook", 1024, 600, 24 }, ScreenCase { "laptop", 1280, 800, 32 },
                                               ScreenCase { "fullHd", 1920, 1080, 0 }, ScreenCase { "uhd", 3840, 2160, 40 }),
                            ::testing::Values (0.4, 5.0),
                            ::testing::Bool()),
        [] (const auto& info)
        {
            const auto scale = std::get<1> (info.param);
            return std::string (std::get<0> (info.param).label) + (scale < 1.0 ? "_small" : "_huge")
                 + (std::get<2> (info.param) ? "_restoredWhileOpen" : "_openedAfterRestore");
        });

    TEST (SkinWithoutASize, opensTheEditorAtItsUsualSizeWithThePageInside)
    {
        TemporaryDataFolders folders;
        // The skin file holds only a name and no bounds, so the editor has no skin size to follow.
        TemporaryDataFolders::write (folders.common(), "e-tork/skins/default/skin.vexoskin", "<skin name='flat'/>");
        const ScopedShippedDataFolder none ({});
        PluginInstance plugin (false);
        ASSERT_TRUE (plugin.product().hasSkin());

        auto editor = openEditor (plugin);
        // With nothing to size by, the editor keeps at least its minimum size, shows the page's
        // file chooser and gives the page its full width.
        EXPECT_GE (editor->getWidth(), VEXOFrameGUI::minimumWidth);
        EXPECT_GE (editor->getHeight(), VEXOFrameGUI::minimumHeight);
        auto* page = dynamic_cast<SkinGUI*> (editor->getProductView());
        ASSERT_NE (page, nullptr);
        EXPECT_TRUE (page->getFileChooser().isVisible());
        EXPECT_TRUE (editor->getLocalBounds().contains (page->getBounds()));
        EXPECT_EQ (page->getWidth(), editor->getWidth());
        closeEditor (plugin, editor);
    }
}
