// Every help text e-tork ships, as the status bar shows it in the editor a new user opens
// on a 1280 × 800 screen: as the bar's line (a control keyed for help) and as the text of a
// parameter's help row. The bubble shows a text whole; the bar must show something readable.
#include "../MessagePump.h"
#include "../ScopedScreen.h"
#include "../frame/PluginFixture.h"

#include "model/DataFolders.h"
#include "model/DocTool.h"
#include "model/SimpleParameter.h"
#include "toolkit/ParameterAnalyzer.h"
#include "toolkit/ParameterSlider.h"
#include "views/SkinGUI.h"
#include "views/StatusBar.h"
#include "views/VEXOFrameGUI.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    const juce::File shippedData { ETORK_SHIPPED_DATA_DIR };

    struct ShippedText
    {
        std::string origin;   // the file and the key, for the test's name
        juce::String helpKey; // a help entry's key; empty for a parameter's own text
        juce::String text;    // a parameter's own text
    };

    void PrintTo (const ShippedText& t, std::ostream* os) { *os << t.origin; }

    std::vector<ShippedText> shippedHelpTexts()
    {
        std::vector<ShippedText> texts;
        const auto name = [] (const juce::String& s) { return s.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_").toStdString(); };

        juce::StringArray lines;
        lines.addLines (shippedData.getChildFile ("e-tork/help.txt").loadFileAsString());
        for (const auto& line : lines)
            if (line.startsWithChar ('#'))
            {
                const auto key = line.removeCharacters ("#").upToFirstOccurrenceOf ("/", false, false);
                texts.push_back ({ "help_" + name (key), key, {} });
            }

        const auto table = juce::JSON::parse (shippedData.getChildFile ("e-tork/translation.json"));
        if (auto* sections = table.getDynamicObject())
            for (const auto& section : sections->getProperties())
                if (auto* entries = section.value.getDynamicObject())
                    for (const auto& entry : entries->getProperties())
                        texts.push_back ({ "translation_" + name (section.name.toString()) + "_" + name (entry.name.toString()),
                                           {}, entry.value.toString() });

        if (auto skin = juce::parseXML (shippedData.getChildFile ("e-tork/skins/default/skin.vexoskin")))
            if (auto* comps = skin->getChildByName ("comps"))
                for (auto* comp : comps->getChildIterator())
                    texts.push_back ({ "skin_" + name (comp->getStringAttribute ("id")), {}, comp->getStringAttribute ("help") });
        return texts;
    }

    /** One editor for the whole table, opened as a new user's on a laptop screen. */
    struct OpenedOnALaptop
    {
        OpenedOnALaptop()
        {
            editor.reset (dynamic_cast<VEXOFrameGUI*> (plugin.processor->createEditorIfNeeded()));
            settled = editor != nullptr && MessagePump::runUntil ([this]
            {
                auto* page = dynamic_cast<SkinGUI*> (editor->getProductView());
                return page != nullptr && page->getWidth() == editor->getWidth() && page->getBottom() == editor->getStatusBar()->getY();
            });
        }

        ~OpenedOnALaptop()
        {
            plugin.processor->editorBeingDeleted (editor.get());
            editor.reset();
        }

        const ScopedScreen screen { 1280, 800, 32 };
        TemporaryDataFolders folders;
        ScopedShippedDataFolder shipped { shippedData };
        PluginInstance plugin { false };
        std::unique_ptr<VEXOFrameGUI> editor;
        bool settled = false;
    };

    struct ShippedHelpText : ::testing::TestWithParam<ShippedText>
    {
        static void SetUpTestSuite() { opened = new OpenedOnALaptop(); }
        static void TearDownTestSuite()
        {
            delete opened;
            opened = nullptr;
        }

        /** The text as written, with references to other entries expanded. */
        juce::String fullText() const
        {
            const auto& c = GetParam();
            return c.helpKey.isNotEmpty() ? DocTool::getInstance()->getText (c.helpKey) : c.text;
        }

        /** What a label shows: within its text area, a whole first sentence or more of the
            text, never cut short. */
        static void expectReadable (juce::Label& label, const juce::String& written)
        {
            const auto shown = label.getText();
            auto lines = juce::StringArray::fromLines (written);
            lines.trim();
            lines.removeEmptyStrings();
            const auto oneLine = lines.joinIntoString (" ");

            EXPECT_TRUE (shown.isNotEmpty());
            EXPECT_FALSE (shown.endsWith ("...")) << shown;
            EXPECT_TRUE (oneLine.startsWith (shown)) << shown;
            EXPECT_TRUE (shown == oneLine || shown.endsWithChar ('.') || shown.endsWithChar ('!') || shown.endsWithChar ('?'))
                << shown;
            const auto room = label.getBorderSize().subtractedFrom (label.getLocalBounds()).getWidth();
            EXPECT_LE (label.getFont().getStringWidthFloat (shown), (float) room) << shown;
        }

        static inline OpenedOnALaptop* opened = nullptr;
    };

    TEST_P (ShippedHelpText, readsWholeInTheStatusBarAtTheOpeningSize)
    {
        ASSERT_TRUE (opened->settled);
        auto& editor = *opened->editor;
        auto& bar = *editor.getStatusBar();
        // The default skin's page on this screen, between the bars (about 908 pixels).
        ASSERT_LT (editor.getWidth(), 960);
        ASSERT_EQ (bar.getWidth(), editor.getWidth());
        const auto text = fullText();
        ASSERT_TRUE (text.isNotEmpty());

        // A control keyed for help: the bar's line.
        juce::Label control;
        control.setComponentID (GetParam().helpKey);
        control.setTooltip (text);
        editor.addAndMakeVisible (control);
        editor.showHelp (&control);
        auto* line = dynamic_cast<juce::Label*> (bar.getHelpView());
        ASSERT_NE (line, nullptr);
        EXPECT_EQ (line->getWidth(), bar.getWidth());
        {
            SCOPED_TRACE ("the status bar's line");
            expectReadable (*line, text);
        }

        // A parameter with the text: its help row.
        SimpleParameter parameter ("shown", 0.0, 1.0, 0.5);
        parameter.setHelpText (text);
        ParameterSlider slider (&parameter, {}, false);
        editor.addAndMakeVisible (slider);
        editor.showHelp (static_cast<HelpCompSource*> (&slider));
        auto* row = dynamic_cast<ParameterAnalyzer*> (bar.getHelpView());
        ASSERT_NE (row, nullptr);
        {
            SCOPED_TRACE ("a parameter's help row");
            expectReadable (row->getTextLabel(), text);
        }
        bar.setHelpView (nullptr);
    }

    INSTANTIATE_TEST_SUITE_P (Shipped, ShippedHelpText, ::testing::ValuesIn (shippedHelpTexts()),
                              [] (const auto& info) { return info.param.origin; });

    // Each shipped entry is an entry of its own: a text line starting with "#" would start
    // another, and the bubble would lose that paragraph.
    TEST (ShippedHelpFile, everyEntryIsKeyedByOneWord)
    {
        juce::StringArray lines;
        lines.addLines (shippedData.getChildFile ("e-tork/help.txt").loadFileAsString());
        int entries = 0;
        for (const auto& line : lines)
            if (line.startsWithChar ('#'))
            {
                ++entries;
                const auto key = line.substring (1).upToFirstOccurrenceOf ("/", false, false);
                EXPECT_TRUE (line.contains ("/") && key.isNotEmpty() && key.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
                    << line;
            }
        EXPECT_GT (entries, 0);
    }
}
