#pragma once

#include "model/HelpRenderer.h"
#include "model/LockSource.h"
#include "toolkit/ContextEditorManager.h"
#include "toolkit/LayoutSlotProvider.h"
#include "toolkit/VEXOCommandTarget.h"
#include "views/HistorySource.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class Product;
class StatusBar;
class VEXOFrame;

/** The editor window of one instance: the product's toolbar on top, the product's view
    in the middle (slot "product") and the status bar at the bottom. It hands the views
    inside it the frame's undo history, processing lock, layout slots, context-editor
    manager and help renderer, and dims everything while "power" is off.

    It follows the frame's and "power"'s change messages: each builds what is missing and
    lays out again. The host owns it; the frame outlives it. */
class VEXOFrameGUI : public juce::AudioProcessorEditor,
                     public juce::ChangeListener,
                     public VEXOCommandTarget,
                     public LayoutSlotProvider,
                     public HistorySource,
                     public LockSource,
                     public HelpRenderer,
                     public ContextEditorManager::Source
{
public:
    /** The slot the product's view is registered under. */
    static constexpr const char* productSlot = "product";

    explicit VEXOFrameGUI (VEXOFrame& frame);
    ~VEXOFrameGUI() override;

    /** The frame, or null once it is gone. */
    VEXOFrame* getFrame() const;
    Product* getProduct() const;

    VEXOHistory* getHistory() override;
    juce::CriticalSection& getLock() override;
    ContextEditorManager* getContextEditorManager() override;

    /** The product's "helpDelay" in milliseconds. */
    int getHelpDelay() override;
    void showHelp (HelpCompSource* source) override;
    void showHelp (juce::Component* component) override;

    bool perform (const InvocationInfo& info) override { return performOnNextTarget (info); }

    /** Builds what is missing (toolbar, product view), lays out and repaints. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    StatusBar* getStatusBar() const noexcept { return statusBar.get(); }
    juce::Component* getToolbar() const noexcept { return toolbar.get(); }
    juce::Component* getProductView() const noexcept { return productView.get(); }

    /** Height of a bar handed over without one, in pixels. */
    static constexpr int defaultBarHeight = 24;

private:
    static int preferredHeight (const juce::Component& bar);

    juce::WeakReference<VEXOFrame> frame;
    int toolbarHeight = defaultBarHeight;     // pixels
    int statusBarHeight = defaultBarHeight;   // pixels
    std::unique_ptr<StatusBar> statusBar;
    std::unique_ptr<juce::Component> toolbar;
    std::unique_ptr<juce::Component> productView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VEXOFrameGUI)
};
