/*
 * Tests for the editor's status bar help and help bubble. Tooltips appear in the bar after the
 * help delay. Entries from a help file, matched by component ID or name, take the place of
 * tooltips. A parameter control shows a help row in the bar, and a bubble opens with ctrl and alt
 * or with the frame's help switch. Each test writes a help file into temporary folders, builds a
 * frame and its editor, and adds `keyed`, `plain` and `silent`; mouse events are handed to the
 * editor directly, and MessagePump runs the message loop wherever the delay matters. Parameterised
 * suites cover where the pointer goes after help shows and how long text is cut to whole
 * sentences.
 */
#include "../MessagePump.h"
#include "../frame/FrameTestSupport.h"
#include "../frame/TemporaryDataFolders.h"

#include "model/AsyncFileChooser.h"
#include "model/DocTool.h"
#include "model/SimpleParameter.h"
#include "toolkit/ParameterAnalyzer.h"
#include "toolkit/ParameterSlider.h"
#include "toolkit/TarnyLook.h"
#include "views/RichTextComp.h"
#include "views/StatusBar.h"
#include "views/VEXOFrameGUI.h"

#include <gtest/gtest.h>

namespace
{
    using Mods = juce::ModifierKeys;

    /** An editor 900 × 556 whose product has help for "Threshold" and "Knee", with the
        controls of a view standing in the product's place. */
    struct EditorHelp : ::testing::Test
    {
        EditorHelp()
        {
            // The file must exist before the product is made. The tests expect the line after each
            // of the two headers to be shown as that entry's help.
            TemporaryDataFolders::write (folders.common(), "e-tork/help.txt",
                                         "#Threshold/Threshold\nlevel where clipping starts\n"
                                         "#Knee/Knee\nhow softly the curve bends into the clip\n");
            product = new TestProduct (frame);   // reads its help as it is made
            // The editor is expected to be a VEXOFrameGUI; the fixture owns it.
            editor.reset (dynamic_cast<VEXOFrameGUI*> (frame.createEditor()));

            for (auto* c : std::initializer_list<juce::Component*> { &keyed, &plain, &silent })
                editor->addAndMakeVisible (c);
            // The ID matches the "Threshold" entry, so help replaces the tooltip. The child
            // `insideKeyed` checks that a child explains its keyed parent.
            keyed.setComponentID ("Threshold");
            keyed.setTooltip ("the tooltip, not the help");
            keyed.setBounds (100, 100, 120, 40);
            keyed.addAndMakeVisible (insideKeyed);
            insideKeyed.setBounds (0, 0, 20, 20);
            plain.setTooltip ("drag to change");
            plain.setBounds (300, 100, 120, 40);
            silent.setBounds (500, 100, 120, 40);
        }

        ~EditorHelp() override
        {
            // The editor goes first. Help on the shared DocTool instance, which outlives the
            // fixture, is then loaded again from the folders' root.
            editor.reset();
            DocTool::getInstance()->loadHelp (folders.root());
        }

        juce::MouseEvent eventOn (juce::Component& c, int mods = 0) const
        {
            const auto now = juce::Time::getCurrentTime();
            // The event lies at (5, 5) within `c`, which is both the event's component and its
            // originator; `mods` is passed as raw flags.
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, Mods (mods),
                                     1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, { 5.0f, 5.0f }, now, 0, false);
        }

        StatusBar& bar() { return *editor->getStatusBar(); }

        TemporaryDataFolders folders;
        VEXOFrame frame;
        TestProduct* product = nullptr;
        std::unique_ptr<VEXOFrameGUI> editor;
        juce::Label keyed, insideKeyed, plain;
        juce::Component silent;   // no tooltip client at all
    };

    //==============================================================================
    TEST_F (EditorHelp, pointingAtAControlShowsItsTooltipOnceTheHelpDelayHasPassed)
    {
        // The delay is 200 ms; the 150 ms floor below leaves 50 ms of slack for timer timing.
        ASSERT_EQ (editor->getHelpDelay(), 200);
        const auto start = juce::Time::getMillisecondCounter();
        editor->mouseEnter (eventOn (plain));
        EXPECT_TRUE (editor->isHelpPending());
        EXPECT_TRUE (bar().getHelpText().isEmpty());

        // runUntil pumps messages until the bar has text, and returns false if it never gets any.
        ASSERT_TRUE (MessagePump::runUntil ([this] { return bar().getHelpText().isNotEmpty(); }));
        EXPECT_GE (juce::Time::getMillisecondCounter() - start, 150u);   // never before the delay
        EXPECT_EQ (bar().getHelpText(), "drag to change");
    }

    TEST_F (EditorHelp, movingOnToAControlWithoutATooltipCancelsWhatWasPending)
    {
        juce::Label quiet;
        editor->addAndMakeVisible (quiet);
        editor->mouseEnter (eventOn (plain));
        // `quiet` has an empty tooltip. Entering it cancels what was pending, and 400 ms (twice
        // the delay) shows nothing fires later.
        editor->mouseEnter (eventOn (quiet));
        EXPECT_FALSE (editor->isHelpPending());
        MessagePump::run (400);
        EXPECT_TRUE (bar().getHelpText().isEmpty());
    }

    TEST_F (EditorHelp, theEditorTheStatusBarAndParameterControlsAreNotAskedFor)
    {
        SimpleParameter level ("level", 0.0, 1.0, 0.5);
        ParameterSlider slider (&level, {}, false);
        slider.setTooltip ("a tooltip of its own");
        editor->addAndMakeVisible (slider);
        juce::Label inBar;
        inBar.setTooltip ("inside the bar");
        bar().addAndMakeVisible (inBar);

        // None of them is asked for its tooltip (the slider asks for its own help row).
        for (auto* c : std::initializer_list<juce::Component*> { editor.get(), &slider, &inBar, &silent })
        {
            editor->mouseEnter (eventOn (*c));
            EXPECT_FALSE (editor->isHelpPending()) << c->getName();
            // Forcing any pending help out makes the empty bar prove nothing was queued, not
            // merely delayed.
            editor->showPendingHelpNow();
            EXPECT_TRUE (bar().getHelpText().isEmpty()) << bar().getHelpText();
        }
    }

    //==============================================================================
    // Where the pointer goes once a control's help shows or waits: help for a control it
    // has left would mislead and goes; within the control, and inside the status bar
    // (where the pointer goes to type into a parameter's help row), it stays.
    enum class Next
    {
        editorItself,
        componentWithoutTooltipClient,
        controlWithoutTooltip,
        parameterControl,
        insideTheControl,
        theControlItself,
        insideTheBar,
        outOfTheEditor,
        outOfTheControlToAnother   // the next control's mouseEnter decides
    };

    // `keeps` says whether the help of `keyed` survives the move; `label` names the test instance.
    struct LeaveCase
    {
        const char* label;
        Next next;
        bool keeps;
    };

    struct PointerMovesOn : EditorHelp, ::testing::WithParamInterface<LeaveCase>
    {
        // `quiet` and the slider sit at y 300, clear of the controls at y 100; `inBar` is placed
        // inside the status bar itself.
        PointerMovesOn()
        {
            editor->addAndMakeVisible (quiet);
            quiet.setBounds (100, 300, 120, 40);
            editor->addAndMakeVisible (slider);
            slider.setBounds (300, 300, 120, 40);
            bar().addAndMakeVisible (inBar);
        }

        juce::MouseEvent eventAt (juce::Component& c, juce::Point<float> at) const
        {
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, Mods(), 1.0f, 0.0f, 0.0f,
                                     0.0f, 0.0f, &c, &c, now, at, now, 0, false);
        }

        /** The pointer leaves `keyed` for where the case says, as the editor hears it. */
        void moveOn (Next next)
        {
            switch (next)
            {
                case Next::editorItself:                  editor->mouseEnter (eventOn (*editor)); break;
                case Next::componentWithoutTooltipClient: editor->mouseEnter (eventOn (silent)); break;
                case Next::controlWithoutTooltip:         editor->mouseEnter (eventOn (quiet)); break;
                case Next::parameterControl:              editor->mouseEnter (eventOn (slider)); break;
                case Next::insideTheControl:              editor->mouseEnter (eventOn (insideKeyed)); break;
                case Next::theControlItself:              editor->mouseEnter (eventOn (keyed)); break;
                case Next::insideTheBar:                  editor->mouseEnter (eventOn (inBar)); break;
                // keyed lies at (100, 100) in the editor
                case Next::outOfTheEditor:                editor->mouseExit (eventAt (keyed, { -150.0f, 20.0f })); break;
                // Relative to `keyed` at (100, 100), x 250 is editor x 350, y 120, still inside
                // the editor on `plain` (300 to 420). The −150 above is editor x −50, outside the
                // editor.
                case Next::outOfTheControlToAnother:      editor->mouseExit (eventAt (keyed, { 250.0f, 20.0f })); break;
            }
        }

        juce::Label quiet;   // a tooltip client with an empty tooltip
        SimpleParameter level { "level", 0.0, 1.0, 0.5 };
        ParameterSlider slider { &level, {}, false };
        juce::Label inBar;
    };

    TEST_P (PointerMovesOn, theStatusBarForgetsTheHelpOfAControlItHasLeft)
    {
        const auto& c = GetParam();
        // The help file's entry, not the tooltip of `keyed`.
        const juce::String help ("level where clipping starts");

        // showHelp shows at once, without the delay.
        editor->showHelp (&keyed);
        ASSERT_EQ (bar().getHelpText(), help);
        moveOn (c.next);
        EXPECT_EQ (bar().getHelpText(), c.keeps ? help : juce::String());
        EXPECT_EQ (bar().getHelpView() != nullptr, c.keeps);

        // Help still waiting for the delay goes the same way.
        bar().setHelpView (nullptr);
        // The bar is cleared first so the pending half starts empty.
        editor->mouseEnter (eventOn (keyed));
        ASSERT_TRUE (editor->isHelpPending());
        moveOn (c.next);
        EXPECT_EQ (editor->isHelpPending(), c.keeps);
        editor->showPendingHelpNow();
        EXPECT_EQ (bar().getHelpText(), c.keeps ? help : juce::String());
    }

    // Each instance is named by its label, for example PointerMovesOn/insideTheBar.
    INSTANTIATE_TEST_SUITE_P (EditorHelp, PointerMovesOn, ::testing::Values (
        LeaveCase { "editorItself", Next::editorItself, false },
        LeaveCase { "componentWithoutTooltipClient", Next::componentWithoutTooltipClient, false },
        LeaveCase { "controlWithoutTooltip", Next::controlWithoutTooltip, false },
        LeaveCase { "parameterControl", Next::parameterControl, false },
        LeaveCase { "insideTheControl", Next::insideTheControl, true },
        LeaveCase { "theControlItself", Next::theControlItself, true },
        LeaveCase { "insideTheBar", Next::insideTheBar, true },
        LeaveCase { "outOfTheEditor", Next::outOfTheEditor, false },
        LeaveCase { "outOfTheControlToAnother", Next::outOfTheControlToAnother, true }),
        [] (const auto& info) { return std::string (info.param.label); });

    TEST_F (EditorHelp, aHelpRowBeingTypedIntoStaysWhereverThePointerGoes)
    {
        SimpleParameter level ("level", 0.0, 1.0, 0.5);
        ParameterSlider slider (&level, {}, false);
        editor->addAndMakeVisible (slider);
        // The cast selects the HelpCompSource overload of showHelp for the slider. editHelpValue
        // then opens the row's value editor.
        editor->showHelp (static_cast<HelpCompSource*> (&slider));
        editor->editHelpValue();
        auto* row = dynamic_cast<ParameterAnalyzer*> (bar().getHelpView());
        ASSERT_NE (row, nullptr);
        ASSERT_TRUE (row->getSlider()->isBeingEdited());

        editor->mouseEnter (eventOn (silent));
        EXPECT_EQ (bar().getHelpView(), row);
        row->getSlider()->hideEditor (true);
        // Once the editor is hidden, the same move to `silent` takes the row away.
        editor->mouseEnter (eventOn (silent));
        EXPECT_EQ (bar().getHelpView(), nullptr);
    }

    // While a chooser is open JUCE tells nobody that the pointer left the button that opened
    // it: once the chooser has gone, answered or cancelled, the bar no longer explains that
    // button (the pointer, as JUCE last saw it, lies on nothing of the editor's here).
    TEST_F (EditorHelp, aClosingChooserTakesTheHelpLineWithIt)
    {
        // One empty File and one real file, so both a chooser answered with nothing and one
        // answered with a file are covered.
        for (const auto& answer : { juce::File(), folders.root().getChildFile ("chosen.xml") })
        {
            editor->showHelp (&plain);
            ASSERT_EQ (bar().getHelpText(), "drag to change");
            const AsyncFileChooser::ScopedAnswer chooser (answer);
            bool answered = false;
            AsyncFileChooser::chooseFileToOpen ("open preset", folders.root(), {}, [&] (const juce::File&) { answered = true; });
            // The callback has already run when chooseFileToOpen returns, so the help check below
            // follows the chooser's close.
            ASSERT_TRUE (answered);
            EXPECT_EQ (bar().getHelpView(), nullptr) << answer.getFullPathName();
        }
    }

    TEST_F (EditorHelp, aControlKeyedForHelpShowsTheEntryInPlaceOfItsTooltip)
    {
        editor->showHelp (&keyed);
        EXPECT_EQ (bar().getHelpText(), "level where clipping starts");

        // The line is centred in the small font across the whole bar.
        auto* line = dynamic_cast<juce::Label*> (bar().getHelpView());
        ASSERT_NE (line, nullptr);
        EXPECT_EQ (line->getJustificationType(), juce::Justification::centred);
        EXPECT_EQ (line->getFont().getHeight(), TarnyLook::getSmallFont ((float) TarnyLook::unitSize).getHeight());
        // The line fills the whole bar, from (0, 0) to its full width and height.
        EXPECT_EQ (line->getBounds(), juce::Rectangle<int> (0, 0, bar().getWidth(), bar().getHeight()));

        // Help for what has none changes nothing.
        editor->showHelp (&silent);
        // `silent` has no help, so the previous line stays.
        EXPECT_EQ (bar().getHelpText(), "level where clipping starts");
    }

    // `fits` is first checked against the real font, so a case that no longer matches its own
    // claim fails on its own line.
    struct FitCase
    {
        int editorWidth;
        int sentences;     // of a help text made of "Clip it. " repeated
        bool fits;
    };

    struct HelpLineFit : EditorHelp, ::testing::WithParamInterface<FitCase> {};

    TEST_P (HelpLineFit, aTextWiderThanTheBarShowsTheSentencesThatFit)
    {
        const auto& c = GetParam();
        editor->setSize (c.editorWidth, 556);
        // trim drops the trailing space, so 5 sentences give "Clip it. Clip it. Clip it. Clip it.
        // Clip it.", ending on a full stop.
        const auto text = juce::String::repeatedString ("Clip it. ", c.sentences).trim();
        plain.setTooltip (text);
        editor->showHelp (&plain);

        auto* line = dynamic_cast<juce::Label*> (bar().getHelpView());
        ASSERT_NE (line, nullptr);
        // The room is the label's width less its border, the space the text is measured against.
        const auto room = (float) line->getBorderSize().subtractedFrom (line->getLocalBounds()).getWidth();
        const auto font = line->getFont();
        ASSERT_EQ (font.getStringWidthFloat (text) <= room, c.fits) << "the case is wrong";

        const auto shown = bar().getHelpText();
        if (c.fits)
        {
            EXPECT_EQ (shown, text);
            return;
        }
        // A shortened text is a prefix ending on a full stop that fits. Adding one more " Clip
        // it." would not fit, so it is the longest run of whole sentences.
        EXPECT_TRUE (text.startsWith (shown) && shown.endsWithChar ('.')) << shown;
        EXPECT_LE (font.getStringWidthFloat (shown), room);
        EXPECT_GT (font.getStringWidthFloat (shown + " Clip it."), room) << "one more sentence fits";
    }

    // At 900 wide, 15 sentences fit and 60 do not; 1600 wide holds 15 but not 30.
    INSTANTIATE_TEST_SUITE_P (Widths, HelpLineFit, ::testing::Values (
        FitCase { 900, 5, true },
        FitCase { 900, 15, true },
        FitCase { 900, 60, false },
        // A wider editor draws its bar larger, laid out as at 960 pixels: it holds what fits there.
        FitCase { 1600, 15, true },
        FitCase { 1600, 30, false },
        FitCase { 1600, 100, false }));

    //==============================================================================
    TEST_F (EditorHelp, aParameterControlShowsItsHelpRowWhoseOwnControlLeavesItInPlace)
    {
        SimpleParameter level ("level", 0.0, 1.0, 0.5);
        ParameterSlider slider (&level, {}, false);
        editor->addAndMakeVisible (slider);

        editor->showHelp (static_cast<HelpCompSource*> (&slider));
        auto* row = dynamic_cast<ParameterAnalyzer*> (bar().getHelpView());
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (row->getParameter(), &level);
        // The help row fills the bar as the plain help line does.
        EXPECT_EQ (row->getBounds(), juce::Rectangle<int> (0, 0, bar().getWidth(), bar().getHeight()));

        // The row's own control asks the nearest renderer, the bar, which shows nothing.
        ASSERT_NE (row->getSlider(), nullptr);
        // The row's own slider asks for help through HelpRenderer; the bar answers, and the row
        // stays in place.
        HelpRenderer::showHelpFor (row->getSlider(), row->getSlider(), false);
        EXPECT_EQ (bar().getHelpView(), row);

        editor->editHelpValue();
        // editHelpValue reaches the row's slider and puts it into editing.
        EXPECT_TRUE (row->getSlider()->isBeingEdited());
    }

    //==============================================================================
    TEST_F (EditorHelp, ctrlAndAltOpenTheBubbleWhichAltKeepsAndPlainMovesClose)
    {
        editor->mouseMove (eventOn (keyed));
        EXPECT_EQ (editor->getHelpBubble(), nullptr);   // "showHelp" off and no keys

        const int both = Mods::ctrlModifier | Mods::altModifier;
        // Ctrl and alt together open the bubble, even from the child; it explains `keyed` because
        // `keyed` carries the key.
        editor->mouseMove (eventOn (insideKeyed, both));   // explains its keyed parent
        auto* bubble = editor->getHelpBubble();
        ASSERT_NE (bubble, nullptr);
        EXPECT_EQ (bubble->getParentComponent(), editor.get());
        EXPECT_TRUE (bubble->isAlwaysOnTop());
        EXPECT_FALSE (bubble->getWantsKeyboardFocus());
        auto* text = editor->getBubbleText();
        ASSERT_NE (text, nullptr);
        EXPECT_TRUE (bubble->isParentOf (text));
        // The bubble's text is limited to a third of the editor's width.
        EXPECT_LE (text->getWidth(), editor->getWidth() / 3);
        EXPECT_TRUE (text->getLayout().getNumLines() >= 1);

        // Within the same help component nothing is rebuilt.
        juce::Component::SafePointer<juce::Component> first (bubble);
        editor->mouseMove (eventOn (keyed, both));
        // Moving from the child to `keyed` itself stays within the same help component, so the
        // same bubble remains.
        EXPECT_EQ (editor->getHelpBubble(), first.getComponent());

        editor->mouseMove (eventOn (silent, Mods::altModifier));
        // Alt alone keeps the bubble open, even over `silent`; a plain move then closes it, and
        // the SafePointer shows it was deleted.
        EXPECT_EQ (editor->getHelpBubble(), first.getComponent());
        editor->mouseMove (eventOn (silent));
        EXPECT_EQ (editor->getHelpBubble(), nullptr);
        EXPECT_EQ (first.getComponent(), nullptr);
    }

    TEST_F (EditorHelp, withTheHelpSwitchOnTheBubbleFollowsTheMouseFromEntryToEntry)
    {
        juce::Label knee;
        knee.setName ("Knee");   // a key given as name serves as well
        editor->addAndMakeVisible (knee);
        knee.setBounds (100, 300, 120, 40);
        // Turning the frame's help switch on lets plain moves open the bubble.
        frame.getShowHelp().setValue (nullptr, {}, true, 1.0);

        editor->mouseMove (eventOn (keyed));
        ASSERT_NE (editor->getHelpBubble(), nullptr);
        const auto thresholdText = editor->getBubbleText()->getLayout().getHeight();
        juce::Component::SafePointer<juce::Component> first (editor->getHelpBubble());

        editor->mouseMove (eventOn (knee));
        // Moving onto another entry replaces the bubble rather than reusing it.
        EXPECT_EQ (first.getComponent(), nullptr);   // replaced
        ASSERT_NE (editor->getHelpBubble(), nullptr);
        EXPECT_GT (thresholdText, 0.0f);

        editor->mouseMove (eventOn (plain));   // a tooltip but no entry: nothing changes
        // `plain` has a tooltip but no help entry, so the bubble stays.
        EXPECT_NE (editor->getHelpBubble(), nullptr);
    }

    TEST (RichTextComp, takesTheSizeOfItsBalancedLayoutWithinTheWidth)
    {
        juce::AttributedString text;
        text.append ("how softly the curve bends into the clip, from hard at 0 to round at 100 percent",
                     juce::Font (12.0f));
        // At 120 the text wraps and the component stays within 120 wide; at 1000 it takes one
        // line. The height is the layout's height cut to an int.
        RichTextComp narrow (text, 120), wide (text, 1000);
        EXPECT_LE (narrow.getWidth(), 120);
        EXPECT_GT (narrow.getLayout().getNumLines(), 1);
        EXPECT_EQ (wide.getLayout().getNumLines(), 1);
        EXPECT_EQ (narrow.getHeight(), (int) narrow.getLayout().getHeight());
        EXPECT_GT (narrow.getHeight(), wide.getHeight());
    }
}
