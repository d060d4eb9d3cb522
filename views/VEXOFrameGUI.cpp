#include "views/VEXOFrameGUI.h"

#include "frame/Product.h"
#include "frame/VEXOFrame.h"
#include "model/OnOffParameter.h"
#include "views/StatusBar.h"

#include <juce_opengl/juce_opengl.h>

int VEXOFrameGUI::preferredHeight (const juce::Component& bar)
{
    // The height a bar has when it is handed over is the one it asks for.
    return bar.getHeight() > 0 ? bar.getHeight() : defaultBarHeight;
}

VEXOFrameGUI::VEXOFrameGUI (VEXOFrame& f)
    : juce::AudioProcessorEditor (f),
      LayoutSlotProvider (&f, *this),
      frame (&f),
      openGLContext (std::make_unique<juce::OpenGLContext>())
{
    setComponentID ("UI");

    if (auto* product = f.getProduct())
        statusBar = product->createStatusBar();
    if (statusBar != nullptr)
    {
        statusBarHeight = preferredHeight (*statusBar);
        addAndMakeVisible (*statusBar);
    }

    f.addChangeListener (this);
    f.getPower().addChangeListener (this);
    f.setEditorShown (true);

    changeListenerCallback (nullptr);
    setSize (f.getEditorWidth(), f.getEditorHeight());
}

VEXOFrameGUI::~VEXOFrameGUI()
{
    // The render thread paints these components: it must stop before any of them goes.
    openGLContext->detach();

    if (auto* p = watchedProduct.get())
        p->getOpenGL().removeChangeListener (this);
    if (auto* f = frame.get())
    {
        f->setEditorShown (false);
        f->removeChangeListener (this);
        f->getPower().removeChangeListener (this);
    }
    productView.reset();
    toolbar.reset();
    statusBar.reset();
}

VEXOFrame* VEXOFrameGUI::getFrame() const
{
    return frame.get();
}

Product* VEXOFrameGUI::getProduct() const
{
    auto* f = frame.get();
    return f != nullptr ? f->getProduct() : nullptr;
}

VEXOHistory* VEXOFrameGUI::getHistory()
{
    auto* f = frame.get();
    return f != nullptr ? f->getHistory() : nullptr;
}

juce::CriticalSection& VEXOFrameGUI::getLock()
{
    if (auto* f = frame.get())
        return f->getLock();
    return getProcessWideLock();
}

ContextEditorManager* VEXOFrameGUI::getContextEditorManager()
{
    auto* f = frame.get();
    return f != nullptr ? &f->getContextEditorManager() : nullptr;
}

int VEXOFrameGUI::getHelpDelay()
{
    if (auto* product = getProduct())
        return product->getHelpDelayMs();
    return HelpRenderer::getHelpDelay();
}

void VEXOFrameGUI::showHelp (HelpCompSource* source)
{
    if (statusBar != nullptr)
        statusBar->showHelp (source);
}

void VEXOFrameGUI::showHelp (juce::Component* component)
{
    if (statusBar != nullptr)
        statusBar->showHelp (component);
}

bool VEXOFrameGUI::isUsingOpenGL() const
{
    return openGLContext->getTargetComponent() == this;
}

void VEXOFrameGUI::followProduct()
{
    auto* product = getProduct();
    if (product == watchedProduct.get())
        return;

    if (auto* former = watchedProduct.get())
        former->getOpenGL().removeChangeListener (this);
    watchedProduct = product;
    if (product != nullptr)
        product->getOpenGL().addChangeListener (this);
}

void VEXOFrameGUI::updateOpenGL()
{
    auto* product = watchedProduct.get();
    const bool wanted = product != nullptr && product->getOpenGL().isOn();
    if (wanted == isUsingOpenGL())
        return;

    // Attaching is safe without a window: the native context is made only once the
    // editor shows on a desktop peer, and dropped again when it leaves it.
    if (wanted)
        openGLContext->attachTo (*this);
    else
        openGLContext->detach();
}

void VEXOFrameGUI::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    followProduct();
    updateOpenGL();

    // A switch of "openGL" needs no new layout.
    if (auto* watched = watchedProduct.get())
        if (source != nullptr && source == static_cast<juce::ChangeBroadcaster*> (&watched->getOpenGL()))
            return;

    auto* product = getProduct();
    if (product != nullptr)
    {
        if (toolbar == nullptr)
            if ((toolbar = product->createToolbar()) != nullptr)
            {
                toolbarHeight = preferredHeight (*toolbar);
                addAndMakeVisible (*toolbar);
            }

        if (productView == nullptr)
            if ((productView = product->createEditorComponent()) != nullptr)
            {
                addAndMakeVisible (*productView);
                addSlot (*productView, productSlot);
            }
    }

    getBackdrop().toFront (false);
    resized();
    if (auto* f = frame.get())
        f->restoreInto (*this);
    repaint();
}

void VEXOFrameGUI::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1e2024));
}

void VEXOFrameGUI::paintOverChildren (juce::Graphics& g)
{
    // While bypassed the whole editor is shaded.
    if (auto* f = frame.get())
        if (f->isBypassed())
            g.fillAll (juce::Colours::black.withAlpha (0.4f));
}

void VEXOFrameGUI::resized()
{
    auto area = getLocalBounds();
    if (toolbar != nullptr)
        toolbar->setBounds (area.removeFromTop (toolbarHeight));
    if (statusBar != nullptr)
        statusBar->setBounds (area.removeFromBottom (statusBarHeight));
    if (productView != nullptr)
        productView->setBounds (area);

    if (auto* f = frame.get())
        if (getWidth() > 0 && getHeight() > 0)
            f->setEditorSize (getWidth(), getHeight());
}
