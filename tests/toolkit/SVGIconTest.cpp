// The icon sheet: what it holds, how icons are looked up, kept and missed.
#include "toolkit/SVGIcon.h"
#include "toolkit/TarnyLook.h"

#include <gtest/gtest.h>

namespace
{
    // Hands setSheet a freshly owned tree per test; juce::XmlDocument::parse gives a null pointer
    // for text that does not parse.
    std::unique_ptr<juce::XmlElement> sheet (const char* text)
    {
        return juce::XmlDocument::parse (juce::String (text));
    }

    // Two squares in the first group, others elsewhere that must never be found.
    constexpr const char* smallSheet = R"(<svg>
        <defs><path id="hidden" d="M0 0 L4 0 L4 4 Z"/></defs>
        <g>
            <path id="square" d="M0 0 L10 0 L10 10 L0 10 Z"/>
            <path id="wide" d="M0 0 L20 0 L20 5 L0 5 Z"/>
            <path id="square" d="M0 0 L3 0 L3 3 Z"/>
            <g><path id="nested" d="M0 0 L4 0 L4 4 Z"/></g>
        </g>
        <g><path id="second" d="M0 0 L4 0 L4 4 Z"/></g>
    </svg>)";

    // After two lookups of "square" the parsed count is still one, so the second answer comes from
    // what the first lookup stored. The count of zero after misses in a later test shows that
    // setSheet alone parses nothing.
    TEST (SVGSprites, anIconIsParsedOnceAndCopiedAfterwards)
    {
        SVGSprites sprites;
        sprites.setSheet (sheet (smallSheet));

        const auto first = sprites.getSpritePath ("square");
        EXPECT_EQ (sprites.getNumParsedSprites(), 1);
        const auto second = sprites.getSpritePath ("square");
        EXPECT_EQ (sprites.getNumParsedSprites(), 1);
        EXPECT_EQ (first.getBounds(), second.getBounds());
        // The group holds two paths with id "square": the first spans 0..10 on both axes and the
        // later one only 0..3. Bounds of 10 × 10 prove the lookup stops at the first match.
        EXPECT_EQ (first.getBounds(), juce::Rectangle<float> (0, 0, 10, 10));   // the first "square" wins
    }

    // Only direct children of the first top-level group count as icons. "hidden" sits under defs,
    // "nested" one group deeper and "second" in a later group. Each must be absent from hasSprite
    // and give an empty path.
    TEST (SVGSprites, onlyTheChildrenOfTheFirstGroupAreIcons)
    {
        SVGSprites sprites;
        sprites.setSheet (sheet (smallSheet));

        EXPECT_TRUE (sprites.hasSprite ("wide"));
        for (auto* id : { "hidden", "nested", "second" })
        {
            EXPECT_FALSE (sprites.hasSprite (id)) << id;
            EXPECT_TRUE (sprites.getSpritePath (id).isEmpty()) << id;
        }
    }

    // Each miss is asked twice, so a miss that stored anything would raise the parsed count above
    // zero. "Square" differs from a real id only by case, which shows ids are matched exactly.
    TEST (SVGSprites, aMissIsEmptyAndKeepsNothing)
    {
        SVGSprites sprites;
        sprites.setSheet (sheet (smallSheet));

        for (auto* id : { "missing", "Square", "" })
        {
            EXPECT_TRUE (sprites.getSpritePath (id).isEmpty()) << id;
            EXPECT_TRUE (sprites.getSpritePath (id).isEmpty()) << id;
            EXPECT_FALSE (sprites.hasSprite (id)) << id;
        }
        EXPECT_EQ (sprites.getNumParsedSprites(), 0);
        // With no matching id, createIconDrawable returns null rather than an empty drawable.
        EXPECT_EQ (sprites.createIconDrawable ({}, 24, juce::Colours::white), nullptr);
    }

    // Four sheets must all answer empty: none at all, a path with no enclosing group, a group with
    // no children, and a null tree.
    TEST (SVGSprites, aSheetWithoutIconsOrNoSheetAtAllAnswersEmpty)
    {
        SVGSprites sprites;
        EXPECT_FALSE (sprites.hasSprite ("square"));

        // The path sits straight under the root, outside any group, so it is not an icon.
        sprites.setSheet (sheet ("<svg><path id=\"square\" d=\"M0 0 L1 1 Z\"/></svg>"));
        EXPECT_TRUE (sprites.getSpritePath ("square").isEmpty());

        sprites.setSheet (sheet ("<svg><g/></svg>"));
        EXPECT_FALSE (sprites.hasSprite ("square"));

        // The attribute is left unterminated, so parse yields null; setSheet must accept that and
        // leave no icons.
        sprites.setSheet (juce::XmlDocument::parse (juce::String ("<svg><g><path id=")));   // does not parse
        EXPECT_TRUE (sprites.getSpritePath ("square").isEmpty());
    }

    // Lookups after a second setSheet must answer from the new sheet: the new "square" is 2 × 2,
    // not the old 10 × 10.
    TEST (SVGSprites, aNewSheetForgetsTheIconsOfTheOldOne)
    {
        SVGSprites sprites;
        sprites.setSheet (sheet (smallSheet));
        ASSERT_TRUE (sprites.hasSprite ("square"));

        sprites.setSheet (sheet ("<svg><g><path id=\"square\" d=\"M0 0 L2 0 L2 2 Z\"/></g></svg>"));
        EXPECT_EQ (sprites.getSpritePath ("square").getBounds(), juce::Rectangle<float> (0, 0, 2, 2));
    }

    // The 10 × 10 square scales uniformly to fill the 24 unit box. The drawable carries the icon
    // id as its name and is a DrawablePath filled in the given colour.
    TEST (SVGSprites, aDrawableFitsTheSquareKeepingProportions)
    {
        SVGSprites sprites;
        sprites.setSheet (sheet (smallSheet));

        auto square = sprites.createIconDrawable ("square", 24, juce::Colours::red);
        ASSERT_NE (square, nullptr);
        EXPECT_EQ (square->getDrawableBounds(), juce::Rectangle<float> (0, 0, 24, 24));
        EXPECT_EQ (square->getName(), juce::String ("square"));
        auto* path = dynamic_cast<juce::DrawablePath*> (square.get());
        ASSERT_NE (path, nullptr);
        EXPECT_EQ (path->getFill().colour, juce::Colours::red);

        // 20 × 5 becomes 24 × 6, centred vertically.
        auto wide = sprites.createIconDrawable ("wide", 24, juce::Colours::red);
        // The scale is 24 / 20 = 1.2, so 20 × 5 becomes 24 × 6. Centring leaves (24 − 6) / 2 = 9
        // above it, hence y = 9.
        EXPECT_EQ (wide->getDrawableBounds(), juce::Rectangle<float> (0, 9, 24, 6));
    }

    // Every icon that the editor and the model name.
    const char* const namedIcons[] = {
        "checked", "empty", "semiChecked", "close", "power", "solo", "delete", "duplicate", "top", "bottom",
        "gear", "logo", "logo3", "user", "leftComic", "rightComic", "star", "fx", "snapshot", "load", "save",
        "right", "left", "etorkIcon", "volume", "autoMakeup", "listen", "gauge", "saturation", "threshold",
        "knee", "makeup", "ceiling", "dry", "wet", "lock", "help"
    };

    // One test instance runs per entry of namedIcons, against the sheet built into the SVGIcon
    // singleton.
    class CompiledSheet : public ::testing::TestWithParam<const char*> {};

    // Each icon must exist, span more than 8 units each way, and lie wholly inside the 0..24
    // square.
    TEST_P (CompiledSheet, holdsTheIconInsideTheTwentyFourUnitGrid)
    {
        auto& sprites = SVGIcon::getInstance()->sprites;
        ASSERT_TRUE (sprites.hasSprite (GetParam()));

        const auto bounds = sprites.getSpritePath (GetParam()).getBounds();
        EXPECT_GT (bounds.getWidth(), 8.0f);
        EXPECT_GT (bounds.getHeight(), 8.0f);
        EXPECT_TRUE (juce::Rectangle<float> (0, 0, 24, 24).contains (bounds)) << bounds.toString();
    }

    // Each case is named after its icon id. gtest accepts only letters, digits and underscores in
    // names, so every id added to the list must keep to those characters.
    INSTANTIATE_TEST_SUITE_P (Icons, CompiledSheet, ::testing::ValuesIn (namedIcons),
                              [] (const auto& info) { return std::string (info.param); });

    // getInstance must hand back one pointer every time. The bool picks the fill: textColour when
    // false, accentColour when true. The icon's larger side must equal unitSize to within 0.01 and
    // not pass its right edge. An empty id gives null.
    TEST (SVGIcon, isParsedOnceAndDrawsMenuIconsInTheLooksColours)
    {
        auto* icons = SVGIcon::getInstance();
        EXPECT_EQ (icons, SVGIcon::getInstance());

        auto plain = SVGIcon::createIconDrawable ("gear", false);
        auto highlighted = SVGIcon::createIconDrawable ("gear", true);
        ASSERT_NE (plain, nullptr);
        ASSERT_NE (highlighted, nullptr);
        EXPECT_EQ (dynamic_cast<juce::DrawablePath&> (*plain).getFill().colour, TarnyLook::textColour);
        EXPECT_EQ (dynamic_cast<juce::DrawablePath&> (*highlighted).getFill().colour, TarnyLook::accentColour);
        EXPECT_LE (plain->getDrawableBounds().getRight(), (float) TarnyLook::unitSize);
        EXPECT_NEAR (juce::jmax (plain->getDrawableBounds().getWidth(), plain->getDrawableBounds().getHeight()),
                     (float) TarnyLook::unitSize, 0.01f);

        EXPECT_EQ (SVGIcon::createIconDrawable ({}, false), nullptr);
    }

    // Icons are filled under the non-zero rule: a hole must come out as a hole.
    TEST (SVGIcon, holesOfTheCompiledIconsStayOpen)
    {
        // Each probe puts a point either in a hole or on ink. juce::Path::contains follows the
        // path's own fill rule, so a hole wound the wrong way would test as filled.
        auto& sprites = SVGIcon::getInstance()->sprites;
        EXPECT_FALSE (sprites.getSpritePath ("gear").contains (12.0f, 12.0f));       // the axle
        EXPECT_TRUE (sprites.getSpritePath ("gear").contains (12.0f, 6.0f));
        EXPECT_FALSE (sprites.getSpritePath ("empty").contains (12.0f, 12.0f));
        EXPECT_FALSE (sprites.getSpritePath ("lock").contains (12.0f, 15.0f));       // the keyhole
        EXPECT_TRUE (sprites.getSpritePath ("lock").contains (8.0f, 19.0f));
        EXPECT_TRUE (sprites.getSpritePath ("wet").contains (12.0f, 17.0f));
        EXPECT_FALSE (sprites.getSpritePath ("dry").contains (14.0f, 16.0f));
    }
}
