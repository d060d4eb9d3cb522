// The plain default view of a product: one control per parameter, the last at the top.
#include "../frame/FrameTestSupport.h"
#include "../frame/TemporaryDataFolders.h"

#include "model/SimpleParameter.h"
#include "toolkit/ToolbarSlider.h"
#include "views/ParameterSourceGUI.h"

#include <gtest/gtest.h>

namespace
{
    // A product with exactly three parameters, reached by index. Any index outside 0 to 2 gives
    // nullptr, so a view that asks beyond getNumParameters gets nothing rather than a stray
    // pointer.
    struct ProductWithParameters : TestProduct
    {
        using TestProduct::TestProduct;
        Parameter* getParameter (int i) override { return juce::isPositiveAndBelow (i, 3) ? parameters[(size_t) i] : nullptr; }
        int getNumParameters() override { return 3; }

        // Declared before the array so each member is built before its address goes into
        // `parameters`. Index 0 is drive, 1 is knee and 2 is mix.
        SimpleParameter drive { "drive", 0.0, 1.0, 0.5 }, knee { "knee", 0.0, 8.0, 0.0 }, mix { "mix", 0.0, 1.0, 1.0 };
        std::array<Parameter*, 3> parameters { &drive, &knee, &mix };
    };

    // Gives nullptr for a row that is no ToolbarSlider, so a row of the wrong kind fails the
    // comparison below instead of crashing.
    Parameter* parameterOf (juce::Component* row)
    {
        auto* slider = dynamic_cast<ToolbarSlider*> (row);
        return slider != nullptr ? slider->getParameter() : nullptr;
    }

    TEST (ParameterSourceGUI, stacksOneRowPerParameterTheLastAtTheTop)
    {
        TemporaryDataFolders folders;
        VEXOFrame frame;
        auto* product = new ProductWithParameters (frame);   // owned by the frame

        ParameterSourceGUI view (*product);
        view.setSize (300, 100);
        ASSERT_EQ (view.getNumControls(), 3);

        // 100 / 3 = 33 pixels a row; the pixel left over stays empty at the bottom.
        const std::array<Parameter*, 3> fromTheTop { &product->mix, &product->knee, &product->drive };
        // Row i starts at 33 * i: mix at 0, knee at 33 and drive at 66. Each row fills the full
        // 300 width.
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (parameterOf (view.getControl (i)), fromTheTop[(size_t) i]) << i;
            EXPECT_EQ (view.getControl (i)->getBounds(), juce::Rectangle<int> (0, 33 * i, 300, 33)) << i;
            EXPECT_EQ (view.getControl (i)->getParentComponent(), &view);
        }
    }

    // Two cases in one test: a product with no parameters builds no rows, and a view whose product
    // is destroyed drops every row it had.
    TEST (ParameterSourceGUI, isEmptyForAProductWithoutParametersAndOnceItsProductIsGone)
    {
        TemporaryDataFolders folders;
        auto frame = std::make_unique<VEXOFrame>();
        auto* plain = new TestProduct (*frame);
        ParameterSourceGUI empty (*plain);
        empty.setSize (300, 100);
        EXPECT_EQ (empty.getNumControls(), 0);
        EXPECT_EQ (empty.getNumChildComponents(), 0);

        // Assigning a new frame destroys the previous one and the product it owned.
        frame = std::make_unique<VEXOFrame>();
        auto* product = new ProductWithParameters (*frame);
        ParameterSourceGUI view (*product);
        view.setSize (300, 100);
        ASSERT_EQ (view.getNumControls(), 3);

        // Destroying the frame takes the product with it. The change callback then makes the view
        // find its product gone, clear it and remove its three controls.
        frame.reset();
        view.changeListenerCallback (nullptr);
        EXPECT_EQ (view.getProduct(), nullptr);
        EXPECT_EQ (view.getNumControls(), 0);
        EXPECT_EQ (view.getNumChildComponents(), 0);
    }
}
