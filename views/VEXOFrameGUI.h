#pragma once

#include "model/ContextEditorManager.h"
#include "model/HelpRenderer.h"
#include "model/HistorySource.h"
#include "model/LockSource.h"
#include "toolkit/AudioDragAndDropContainer.h"
#include "toolkit/LayoutSlotProvider.h"
#include "toolkit/VEXOCommandTarget.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace juce { class OpenGLContext; }
class Product;
class StatusBar;
class VEXOFrame;

/** The editor window of one instance: the product's toolbar on top, the product's view
    in the middle (slot "product") and the status bar at the bottom. It hands the views
    inside it the frame's undo history, processing lock, layout slots, context-editor
    manager and help renderer, and dims everything while "power" is off. While the
    product's "openGL" is on it draws through OpenGL; the context starts once the editor is
    on screen, and closing the editor takes it down before anything else.

    It follows the frame's and "power"'s change messages: each builds what is missing and
    lays out again. The host owns it; the frame outlives it. */
class VEXOFrameGUI : public juce::AudioProcessorEditor,
                     public juce::ChangeListener,
                     public VEXOCommandTarget,
                     public LayoutSlotProvider,
                     public HistorySource,
                     public LockSource,
                     public HelpRenderer,
                     public ContextEditorManager::Source,
                     public AudioDragAndDropContainer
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

    /** True while OpenGL drawing is attached to the editor (the product's "openGL" is on),
        whether or not the editor is on screen yet. */
    bool isUsingOpenGL() const;

    /** Height of a bar handed over without one, in pixels. */
    static constexpr int defaultBarHeight = 24;

private:
    static int preferredHeight (const juce::Component& bar);
    /** Listens to the present product's "openGL" (and no longer to a former product's). */
    void followProduct();
    /** Attaches or detaches OpenGL drawing as the watched product's "openGL" asks. */
    void updateOpenGL();

    juce::WeakReference<VEXOFrame> frame;
    juce::WeakReference<Product> watchedProduct;   // the product whose "openGL" is followed
    std::unique_ptr<juce::OpenGLContext> openGLContext;
    int toolbarHeight = defaultBarHeight;     // pixels
    int statusBarHeight = defaultBarHeight;   // pixels
    std::unique_ptr<StatusBar> statusBar;
    std::unique_ptr<juce::Component> toolbar;
    std::unique_ptr<juce::Component> productView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VEXOFrameGUI)
};
