#pragma once

#include "toolkit/AudioItemComp.h"
#include "toolkit/ContextModulationConnectionsListGUI.h"
#include "toolkit/IconButton.h"

class MultiFXChainElement;

/** The list row of one effect element: the audio-item row in the accent colour, with the
    element's icon on its mute button, the small buttons "top" and "bottom" (which move the
    element within its chain; they are inactive while it belongs to none, as here), and its
    modulation connections under the name. The row is one unit high plus the height of the
    connections, and grows with them. A click on the name, or the selection of the element,
    makes the element the current context editor. A right click that did not move opens
    the row's menu, whose ids start at 1000. */
class MultiFXChainElemtGUI : public AudioItemComp
{
public:
    static constexpr int firstMenuId = 1000;

    explicit MultiFXChainElemtGUI (MultiFXChainElement* element);
    ~MultiFXChainElemtGUI() override;

    /** The element, or null once it is gone. */
    MultiFXChainElement* getElement() const;

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void addMenuItems (juce::PopupMenu& menu, int firstId) override;
    /** Results from 1001 on reach the item row less 1000; smaller ones do nothing. */
    void handleMenuResult (int id) override;
    void virtualItemDropped (int x, int y, TarnwellTreeItemDragAndDropComponent* holder) override;
    /** Follows the connections view's height. */
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    IconButton& getTopButton() noexcept { return topButton; }
    IconButton& getBottomButton() noexcept { return bottomButton; }
    ContextModulationConnectionsListGUI& getConnectionsView() noexcept { return *connections; }

private:
    /** Height: one unit plus the connections view; lays out when it already has it. */
    void fitHeight();

    /** Hands presses and releases on the name to the element's context-editor part while
        the element exists. */
    struct NameClicks : juce::MouseListener
    {
        explicit NameClicks (MultiFXChainElemtGUI& r) : row (r) {}
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        MultiFXChainElemtGUI& row;
    };

    IconButton bottomButton { "bottom" };
    IconButton topButton { "top" };
    juce::WeakReference<MultiFXChainElement> element;
    std::unique_ptr<ContextModulationConnectionsListGUI> connections;
    NameClicks nameClicks { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFXChainElemtGUI)
};
