/*
 * Tests how a skin read from XML binds its controls to parameters by id, and how a bound control
 * routes its value, default, title, help, repaints and slider through that parameter. The fixture
 * reads a five-control skin and then binds three parameters, so every test starts with bindings in
 * place. comp() reaches the controls in file order. Reading a skin drops all bindings, so
 * bindParameters must follow each readSkin.
 */
#include <gtest/gtest.h>

#include "frame/SkinFixture.h"
#include "frame/VEXOSkin.h"
#include "model/DocTool.h"
#include "model/SimpleParameter.h"
#include "toolkit/VEXOSkinCompParameterSlider.h"

#include <thread>

namespace
{
class SkinBinding : public ::testing::Test
{
protected:
    SkinBinding()
    {
        // Titles come from the help file once one is loaded: these tests want none.
        DocTool::deleteInstance();
        threshold.setHelpText ("threshold help");
        // Two controls share the id 'threshold' and only the later one binds. 'Threshold' differs
        // only in case and stays unbound. No parameter named 'unknown' is bound here.
        auto xml = juce::parseXML ("<skin bounds='0,0,100,100'><comps>"
                                   "<c id='threshold' type='1' title='Early'/>"
                                   "<c id='threshold' type='1' title='Thresh' help=''/>"
                                   "<c id='Threshold' type='1'/>"
                                   "<c id='makeup' type='0'/>"
                                   "<c id='unknown' type='1'/>"
                                   "</comps></skin>");
        skin->readSkin (*xml);
        skin->bindParameters ({ &threshold, &makeup, &unused });
    }

    // Indexes follow the order of the c elements in the file. The reference dynamic_cast throws
    // std::bad_cast if the item is no VEXOSkinComp.
    VEXOSkinComp& comp (int index) { return dynamic_cast<VEXOSkinComp&> (*skin->getCompList().getItem (index)); }

    // Normalised values map linearly over -24..0: n = (v + 24) / 24, so the default -6 gives 0.75.
    SimpleParameter threshold { "threshold", -24.0, 0.0, -6.0 };
    SimpleParameter makeup { "makeup", 0.0, 12.0, 0.0 };
    SimpleParameter unused { "knee", 0.0, 1.0, 0.5 };
    std::unique_ptr<VEXOSkin> skin = std::make_unique<VEXOSkin>();
};

TEST_F (SkinBinding, TheLaterOfTwoEqualIdsIsBoundAndCaseMatters)
{
    EXPECT_EQ (comp (0).getParameter(), nullptr);
    EXPECT_EQ (comp (1).getParameter(), &threshold);
    EXPECT_EQ (comp (2).getParameter(), nullptr);
    EXPECT_EQ (comp (3).getParameter(), &makeup);
    EXPECT_EQ (comp (4).getParameter(), nullptr);

    // Unbound controls have no input; bound ones get the parameter's slider.
    EXPECT_EQ (comp (0).createControl(), nullptr);
    EXPECT_EQ (comp (2).createControl(), nullptr);
    auto control = comp (1).createControl();
    auto* slider = dynamic_cast<VEXOSkinCompParameterSlider*> (control.get());
    ASSERT_NE (slider, nullptr);
    EXPECT_EQ (slider->getParameter(), &threshold);
}

TEST_F (SkinBinding, BoundValueDefaultAndChangesGoThroughTheParameter)
{
    // -12 normalises to (-12 + 24) / 24 = 0.5, and the -6 default normalises to 0.75.
    threshold.setValue (nullptr, {}, true, -12.0);
    EXPECT_DOUBLE_EQ (comp (1).getValue(), 0.5);
    EXPECT_DOUBLE_EQ (comp (1).getDefaultValue(), 0.75);

    // 0.25 maps back to -24 + 0.25 * 24 = -18.
    comp (1).setValue (0.25);
    EXPECT_DOUBLE_EQ (threshold.getValue(), -18.0);

    // Unbound: the control's own value, and its default is that value.
    comp (0).setValue (0.3);
    EXPECT_DOUBLE_EQ (comp (0).getValue(), 0.3);
    EXPECT_DOUBLE_EQ (comp (0).getDefaultValue(), 0.3);
    EXPECT_DOUBLE_EQ (threshold.getValue(), -18.0);
}

TEST_F (SkinBinding, AChangeFromAnotherThreadRepaintsTheControl)
{
    ChangeCounter heard;
    comp (1).addChangeListener (&heard);
    // Flushing first keeps messages queued by the registration out of the count.
    dispatchMessages();
    heard.count = 0;

    // Host automation arrives on the host's thread.
    std::thread host ([this] { threshold.setValue (nullptr, {}, true, -3.0); });
    host.join();
    dispatchMessages();

    EXPECT_GE (heard.count, 1);
    EXPECT_DOUBLE_EQ (comp (1).getValue(), 21.0 / 24.0);
    comp (1).removeChangeListener (&heard);
}

TEST_F (SkinBinding, TitleAndHelpOfTheFileGoToTheParameter)
{
    EXPECT_EQ (threshold.getLabel(), "Thresh");
    EXPECT_EQ (threshold.getDisplayName(), "Thresh");
    EXPECT_EQ (comp (1).getTitle(), "Thresh");
    // An empty help in the file empties the parameter's help.
    EXPECT_EQ (threshold.getHelpText(), "");

    // Without a title the control takes the parameter's display name.
    EXPECT_EQ (makeup.getLabel(), "");
    EXPECT_EQ (comp (3).getTitle(), makeup.getDisplayName());
    EXPECT_TRUE (comp (3).getTitle().isNotEmpty());
}

TEST_F (SkinBinding, SliderIsTransparentHiddenForPicturesAndShowsReadoutsOnlyWhenSwitchedOn)
{
    auto knobControl = comp (1).createControl();
    auto pictureControl = comp (3).createControl();
    auto& knob = dynamic_cast<VEXOSkinCompParameterSlider&> (*knobControl);
    auto& picture = dynamic_cast<VEXOSkinCompParameterSlider&> (*pictureControl);

    EXPECT_TRUE (knob.isVisible());
    // The makeup control has type 0 and gets a hidden slider; the type 1 knob shows but is fully
    // transparent.
    EXPECT_FALSE (picture.isVisible());
    EXPECT_EQ (knob.getAlpha(), 0.0f);

    EXPECT_FALSE (skin->isShowingReadouts());
    EXPECT_FALSE (knob.opensPopup());
    skin->showReadouts = true;
    EXPECT_TRUE (knob.opensPopup());

    // The slider outlives the skin, so opensPopup must not reach the destroyed skin and reports
    // false.
    skin.reset();
    EXPECT_FALSE (knob.opensPopup());
}

TEST_F (SkinBinding, DeletedParametersAndSkinsLeaveNoDanglingLinks)
{
    // The single listener is the makeup control bound in the fixture.
    EXPECT_EQ (makeup.getNumParameterListeners(), 1);
    {
        SimpleParameter shortLived ("unknown", 0.0, 1.0, 0.0);
        skin->bindParameters ({ &shortLived });
        comp (4).setValue (0.4);
        EXPECT_DOUBLE_EQ (shortLived.getValue(), 0.4);
    }
    // The control falls back to its own value and makes no slider.
    EXPECT_EQ (comp (4).getParameter(), nullptr);
    EXPECT_DOUBLE_EQ (comp (4).getValue(), 0.4);
    EXPECT_EQ (comp (4).createControl(), nullptr);

    skin.reset();
    // Destroying the skin unregisters every control from its parameter.
    EXPECT_EQ (makeup.getNumParameterListeners(), 0);
    EXPECT_EQ (threshold.getNumParameterListeners(), 0);
    // With no listeners left, this change must reach no destroyed control.
    threshold.setValue (nullptr, {}, true, -1.0); // nobody left to tell
    dispatchMessages();
}

TEST_F (SkinBinding, ReadingAnotherSkinUnbindsUntilBoundAgain)
{
    // Reading again unbinds even before any control matches, leaving threshold with no listener.
    skin->readSkin (*juce::parseXML ("<skin><comps><c id='threshold'/></comps></skin>"));
    EXPECT_EQ (threshold.getNumParameterListeners(), 0);
    EXPECT_EQ (comp (0).getParameter(), nullptr);

    skin->bindParameters ({ &threshold });
    EXPECT_EQ (comp (0).getParameter(), &threshold);
    EXPECT_EQ (threshold.getNumParameterListeners(), 1);
}
}
