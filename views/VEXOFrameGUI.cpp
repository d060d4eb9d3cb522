#include "views/VEXOFrameGUI.h"

#include "frame/ProcessExit.h"
#include "frame/Product.h"
#include "frame/VEXOFrame.h"
#include "model/DocTool.h"
#include "model/OnOffParameter.h"
#include "toolkit/ParameterAnalyzer.h"
#include "toolkit/ParameterSlider.h"
#include "toolkit/TarnyLook.h"
#include "views/AboutProductComp.h"
#include "views/FrameToolbar.h"
#include "views/RichTextComp.h"
#include "views/SkinGUI.h"
#include "views/StatusBar.h"

#include <cmath>

namespace
{
    constexpr float resizerAlpha = 0.2f;
    constexpr int unlimitedSize = 0x3fffffff;   // the constrainer's own "no maximum"

    /** Puts a bar across the editor at y, `height` editor pixels high. A bar drawn higher
        than it is laid out keeps its layout and is drawn larger, text and icons alike; the
        last fraction of a pixel of its width lies beyond the editor's edge. */
    void placeBar (juce::Component& bar, int y, int width, int height, int laidOutHeight)
    {
        if (height == laidOutHeight || laidOutHeight <= 0)
        {
            bar.setTransform ({});
            bar.setBounds (0, y, width, height);
            return;
        }
        const double scale = height / (double) laidOutHeight;
        bar.setBounds (0, 0, (int) std::ceil (width / scale), laidOutHeight);
        bar.setTransform (juce::AffineTransform::scale ((float) scale).translated (0.0f, (float) y));
    }

    /** The status bar's height before the bar scale. */
    int laidOutStatusBarHeight (int width)
    {
        constexpr double unit = TarnyLook::unitSize;
        const double q = width > 0 ? std::trunc (600.0 / width) : 0.0;
        return (int) juce::jmax (unit * 1.2, unit * q);
    }

    /** The host's windows kept: each edit of the scale adds one or two, the oldest go first. */
    constexpr int windowsNoted = 64;

    /** Notes a window the host has given, once; the oldest goes first. */
    void noteGiven (juce::Array<juce::Rectangle<int>>& windows, juce::Rectangle<int> window)
    {
        if (window.isEmpty() || windows.contains (window))
            return;
        if (windows.size() >= windowsNoted)
            windows.remove (0);
        windows.add (window);
    }
}

VEXOFrameGUI::VEXOFrameGUI (VEXOFrame& f)
    : juce::AudioProcessorEditor (f),
      LayoutSlotProvider (&f, *this),
      frame (&f),
      aboutBox (std::make_unique<AboutBox> (f))
{
    processexit::testPoint ("editor: making");
    setComponentID ("UI");
    addEditorCommands();
    juce::LookAndFeel::setDefaultLookAndFeel (TarnyLook::getInstance());

    f.addChangeListener (this);
    AsyncFileChooser::addListener (this);

    addChildComponent (*aboutBox);
    addChildComponent (resizer);
    resizer.setAlwaysOnTop (true);
    resizer.setAlpha (resizerAlpha);

    setOpaque (true);
    setBufferedToImage (true);

    auto* product = f.getProduct();
    if (product != nullptr)
        statusBar = product->createStatusBar();
    if (statusBar != nullptr)
        addAndMakeVisible (*statusBar);

    f.getPower().addChangeListener (this);
    f.setEditorShown (true);

    // In a plug-in the host owns the window: it must see the same limits as the border.
    setConstrainer (&constrainer);
    setResizable (true, false);

    changeListenerCallback (nullptr);

    setWantsKeyboardFocus (true);
    addMouseListener (this, true);

    // Read once: switching "openGL" takes effect when the editor is opened again.
    if (product != nullptr && product->getOpenGL().isOn())
        openGLContext.attachTo (*this);

    if (statusBar != nullptr)
        statusBar->setComponentID (StatusBar::componentID);
}

VEXOFrameGUI::~VEXOFrameGUI()
{
    processexit::testPoint ("editor: going");
    // The render thread paints these components: it must stop before any of them goes.
    openGLContext.detach();

    if (auto* f = frame.get())
    {
        f->setEditorShown (false);
        f->getPower().removeChangeListener (this);
        f->removeChangeListener (this);
    }
    removeMouseListener (this);
    AsyncFileChooser::removeListener (this);

    helpBubble.reset();
    bubbleText.reset();
    // The next editor measures its own room.
    if (auto* skin = getPageSkin())
        skin->setRoomFromHere ({});
    productView.reset();
    toolbar.reset();
    aboutBox.reset();
    statusBar.reset();
    setConstrainer (nullptr);
}

//==============================================================================
VEXOFrame* VEXOFrameGUI::getFrame() const
{
    return frame.get();
}

Product* VEXOFrameGUI::getProduct()
{
    auto* f = frame.get();
    return f != nullptr ? f->getProduct() : nullptr;
}

juce::XmlElement* VEXOFrameGUI::getUIState()
{
    auto* product = getProduct();
    return product != nullptr ? &product->getUIState() : nullptr;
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

std::unique_ptr<LockSource::HeldWork> VEXOFrameGUI::holdSlowWork()
{
    auto* f = frame.get();
    return f != nullptr ? f->holdSlowWork() : nullptr;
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
    if (statusBar == nullptr || source == nullptr)
        return;

    statusBar->setHelpView (nullptr);
    helpShownFor = nullptr;
    if (auto view = source->createHelpComponent())
    {
        view->setBounds (statusBar->getLocalBounds());
        statusBar->setHelpView (std::move (view));
        helpShownFor = dynamic_cast<juce::Component*> (source);
    }
}

void VEXOFrameGUI::showHelp (juce::Component* component)
{
    if (statusBar == nullptr || component == nullptr)
        return;

    auto text = DocTool::getInstance()->getTextForComponent (component);
    if (text.isEmpty())
    {
        auto* client = dynamic_cast<juce::TooltipClient*> (component);
        if (client == nullptr)
            return;
        text = client->getTooltip();
    }
    if (text.trim().isEmpty())
        return;

    auto line = StatusBar::createHelpLine (text);
    line->setBounds (statusBar->getLocalBounds());
    statusBar->setHelpView (std::move (line));
    helpShownFor = component;
}

void VEXOFrameGUI::forgetHelpLeftBehind (juce::Component* underPointer)
{
    const auto within = [underPointer] (juce::Component* c)
    {
        return underPointer != nullptr && c != nullptr && (c == underPointer || c->isParentOf (underPointer));
    };

    if (! within (getPendingComponent()))
        showHelpDeferred (static_cast<juce::Component*> (nullptr));

    // A help row whose value is being typed stays until the typing ends.
    if (auto* row = dynamic_cast<ParameterAnalyzer*> (statusBar->getHelpView()))
        if (row->getSlider() != nullptr && row->getSlider()->isBeingEdited())
            return;

    if (statusBar->getHelpView() != nullptr && ! within (helpShownFor.getComponent()))
    {
        statusBar->setHelpView (nullptr);
        helpShownFor = nullptr;
    }
}

void VEXOFrameGUI::editHelpValue()
{
    if (statusBar != nullptr)
        if (auto* row = dynamic_cast<ParameterAnalyzer*> (statusBar->getHelpView()))
            if (auto* slider = row->getSlider(); slider != nullptr && slider->isEnabled())
                slider->showEditor();
}

void VEXOFrameGUI::mouseEnter (const juce::MouseEvent& e)
{
    // Before the wheel turns the control entered (a wheel notch on the "scale" row is a choice).
    roomOnScreenChanged();

    auto* c = e.eventComponent;
    if (c == nullptr || statusBar == nullptr)
        return;
    // The status bar's own help row stays while the pointer goes there to edit its value.
    if (c == statusBar.get() || statusBar->isParentOf (c))
        return;

    // What the bar says about a control the pointer has left would now mislead.
    forgetHelpLeftBehind (c);
    if (c == this)
        return;

    auto* client = dynamic_cast<juce::TooltipClient*> (c);
    if (client == nullptr || dynamic_cast<HelpCompSource*> (c) != nullptr)
        return;

    if (client->getTooltip().isNotEmpty())
        showHelpDeferred (c);
    else if (auto* pending = getPendingComponent(); pending == nullptr || ! pending->isParentOf (c))
        showHelpDeferred (static_cast<juce::Component*> (nullptr));   // a part of the control waiting leaves it waiting
}

void VEXOFrameGUI::mouseExit (const juce::MouseEvent& e)
{
    // Moving between controls, the next one's mouseEnter decides; only leaving the editor
    // altogether is handled here.
    if (statusBar != nullptr && ! getLocalBounds().contains (e.getEventRelativeTo (this).getPosition()))
        forgetHelpLeftBehind (nullptr);
}

void VEXOFrameGUI::chooserClosed()
{
    if (statusBar != nullptr)
        forgetHelpLeftBehind (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse());
}

void VEXOFrameGUI::mouseMove (const juce::MouseEvent& e)
{
    auto* c = e.eventComponent;
    auto* f = frame.get();
    const bool asked = (e.mods.isCtrlDown() && e.mods.isAltDown())
                       || (f != nullptr && f->getShowHelp().getValue() != 0.0);
    const bool wanted = asked && c != nullptr && dynamic_cast<juce::TooltipClient*> (c) != nullptr;

    if (! wanted)
    {
        // Holding Alt keeps the bubble while the mouse travels to read it.
        if (! e.mods.isAltDown())
        {
            helpBubble.reset();
            bubbleComponent = nullptr;
        }
        return;
    }

    auto* doc = DocTool::getInstance();
    auto* explained = doc->findHelpComponent (c);
    if (explained == nullptr || explained == bubbleComponent.getComponent())
        return;

    bubbleComponent = explained;
    auto text = doc->createHelpText (explained);
    text.setJustification (juce::Justification::centred);
    auto content = std::make_unique<RichTextComp> (text, getWidth() / 3);

    helpBubble.reset();
    bubbleText = std::move (content);

    const auto area = explained->getScreenBounds() - getScreenPosition();
    helpBubble = std::make_unique<juce::CallOutBox> (*bubbleText, area, this);
    helpBubble->setAlwaysOnTop (true);

    // The bubble only explains: the keyboard focus stays where the user (or the host) put
    // it, and the mouse reaches the controls under the bubble.
    helpBubble->setWantsKeyboardFocus (false);
    helpBubble->setInterceptsMouseClicks (false, false);
}

bool VEXOFrameGUI::isUsingOpenGL() const
{
    return openGLContext.getTargetComponent() == this;
}

//==============================================================================
bool VEXOFrameGUI::productHasSkin() const
{
    auto* f = frame.get();
    auto* product = f != nullptr ? f->getProduct() : nullptr;
    // A skin without a size has nothing to size the editor by: its page is laid out like
    // any other view.
    return product != nullptr && product->hasSkin() && ! product->getEditorSize().isEmpty();
}

double VEXOFrameGUI::getBarScale (int width)
{
    return juce::jmax (1.0, width / (double) barsReferenceWidth);
}

int VEXOFrameGUI::getStatusBarHeight (int width)
{
    return (int) std::round (laidOutStatusBarHeight (width) * getBarScale (width));
}

int VEXOFrameGUI::getStatusBarHeight() const
{
    return getStatusBarHeight (productView != nullptr ? productView->getWidth() : getWidth());
}

int VEXOFrameGUI::getToolbarHeight (int width) const
{
    if (toolbar == nullptr)
        return 0;
    const double scale = getBarScale (width != 0 ? width : getWidth());
    if (dynamic_cast<FrameToolbar*> (toolbar.get()) != nullptr)
        return (int) std::round (getLaidOutToolbarHeight (width) * scale);
    return toolbar->getHeight();   // a toolbar of the element's own keeps its height
}

int VEXOFrameGUI::getLaidOutToolbarHeight (int width) const
{
    auto* bar = dynamic_cast<FrameToolbar*> (toolbar.get());
    if (bar == nullptr)
        return toolbar != nullptr ? toolbar->getHeight() : 0;
    const double scale = getBarScale (width != 0 ? width : getWidth());
    return scale == 1.0 ? bar->getToolbarHeight (width)
                        : bar->getToolbarHeight ((int) ((width != 0 ? width : getWidth()) / scale));
}

void VEXOFrameGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    auto* f = frame.get();
    auto* product = getProduct();

    aboutBox->setVisible (f != nullptr && f->isAboutRequested());
    if (aboutBox->isVisible())
        aboutBox->toFront (false);
    resizer.setVisible (true);

    if (toolbar == nullptr && product != nullptr)
        if ((toolbar = product->createToolbar()) != nullptr)
            addAndMakeVisible (*toolbar);

    if (productView == nullptr && product != nullptr)
    {
        productView = product->createEditorComponent();
        fitSkinToScreen();

        if (productHasSkin() && f != nullptr)
        {
            const auto r = product->getEditorSize();
            const float height = (float) getToolbarHeight (getWidth()) + r.getHeight() + (float) getStatusBarHeight();
            f->setEditorSize ((int) r.getWidth(), (int) height);
        }
        if (productView != nullptr)
        {
            addSlot (*productView, productSlot);
            addAndMakeVisible (*productView);
        }
    }

    // The limits hold from the first sizing on: a view without a skin never sizes the
    // editor below them.
    updateConstrainer();

    if (getParentComponent() == nullptr)
    {
        const bool viewSizes = productHasSkin() && productView != nullptr
                               && productView->getWidth() >= 1 && productView->getHeight() >= 1;
        if (viewSizes)
            childBoundsChanged (productView.get());
        else if (f != nullptr && (! f->isFullScreen() || getWidth() == 0 || getHeight() == 0))
            setSize (juce::jmax (f->getEditorWidth(), constrainer.getMinimumWidth()),
                     juce::jmax (f->getEditorHeight(), constrainer.getMinimumHeight()));
    }
    else
    {
        resized();
    }

    repaint();
    restoreLayout();
    resized();
}

//==============================================================================
void VEXOFrameGUI::paint (juce::Graphics& g)
{
    g.fillAll (TarnyLook::darkColour);
}

void VEXOFrameGUI::paintOverChildren (juce::Graphics& g)
{
    if (auto* f = frame.get())
        if (f->isBypassed())
            g.fillAll (TarnyLook::shadeColour);
}

juce::Rectangle<int> VEXOFrameGUI::readHostsAnswer()
{
    auto* host = getParentComponent();
    if (host == nullptr || ! productHasSkin())
    {
        asked = {};
        windowsGiven.clear();
        return getLocalBounds();
    }

    // The window the host gives is the wrapper's the editor sits in. Both it and the size
    // asked are at (0, 0).
    const auto given = host->getLocalBounds();
    if (windowOpened.isEmpty())
        windowOpened = given;
    if (asked.isEmpty())
    {
        noteGiven (windowsGiven, given);
        return getLocalBounds();
    }

    // While the editor sizes itself to what it asks, the wrapper has not passed the request
    // on yet: its size is no answer.
    if (askingHost)
        return asked;

    // Granted. Hosts that keep their window may still hand it back afterwards (Ardour does).
    if (given == asked)
    {
        noteGiven (windowsGiven, given);
        return asked;
    }

    // A window the host has given since the user last resized it (the one it had when the
    // editor asked, the largest), or the one it opened with, with room for the size asked:
    // the host keeps or hands back a window of its own (jalv and Ardour never shrink theirs;
    // Ardour gives its VST3 windows the size asked and then the size they opened with, also
    // after the user dragged the editor's border through more sizes than are noted). The
    // skin stays at the scale chosen, in the window's top left corner.
    if ((windowsGiven.contains (given) || given == windowOpened) && given.contains (asked))
        return asked;

    // Another size, or a window smaller than the size asked (the host did not grow it): the
    // user (or the host itself) sized the window; the skin follows.
    asked = {};
    windowsGiven = { given };
    return getLocalBounds();
}

void VEXOFrameGUI::resized()
{
    const juce::ScopedValueSetter<bool> busy (layingOut, true);
    const auto area = readHostsAnswer();
    const int width = area.getWidth(), height = area.getHeight();
    const int editorWidth = getWidth(), editorHeight = getHeight();
    int top = 0, bottom = height;

    // A wide editor (a skin grown on a large screen) draws its bars larger with it.
    if (toolbar != nullptr)
    {
        top = getToolbarHeight (width);
        placeBar (*toolbar, 0, width, top, getLaidOutToolbarHeight (width));
    }

    if (statusBar != nullptr)
    {
        // The view is about to take the editor's width: the bar's height follows that,
        // not whatever width the view had before.
        const int h = getStatusBarHeight (width);
        placeBar (*statusBar, height - h, width, h, laidOutStatusBarHeight (width));
        if (auto* help = statusBar->getChildComponent (0))
            help->setBounds (statusBar->getLocalBounds());
        bottom = height - h;
    }

    if (productView != nullptr)
    {
        pageLaidOut = { 0, top, width, juce::jmax (0, bottom - top) };
        productView->setBounds (pageLaidOut);

        // A skin page that answered with a size of its own has resized the editor and
        // laid it out anew.
        if (getWidth() != editorWidth || getHeight() != editorHeight)
            return;
    }

    aboutBox->setBounds (getLocalBounds());
    resizer.setBounds (getLocalBounds());

    if (auto* f = frame.get())
        if (width > 0 && height > 0)
            f->setEditorSize (width, height);

    updateConstrainer();
}

void VEXOFrameGUI::childBoundsChanged (juce::Component* child)
{
    if (child == nullptr || child != productView.get())
        return;

    // Only a skin page decides the editor's size; any other view (the element's default
    // editor sets itself back to its small size on every change) is given the area again.
    if (! productHasSkin())
    {
        if (! layingOut)
            resized();
        return;
    }

    // Where the layout put the page: nothing to ask for.
    const auto v = productView->getBounds();
    if (layingOut && v == pageLaidOut)
        return;

    // The page sized itself (its scale changed): the editor asks the host for that size.
    askHost (getBounds().withSize (v.getWidth(), getBarsHeight (v.getWidth()) + v.getHeight()));
}

void VEXOFrameGUI::askHost (juce::Rectangle<int> bounds)
{
    asked = bounds.withZeroOrigin();
    if (auto* host = getParentComponent(); host != nullptr && ! askingHost)
    {
        if (windowOpened.isEmpty())
            windowOpened = host->getLocalBounds();
        noteGiven (windowsGiven, host->getLocalBounds());
    }
    const juce::ScopedValueSetter<bool> asking (askingHost, true);
    // A page grown back to the whole window the host kept (the scale that grew the window,
    // chosen again after "reset ui size" or a smaller one) asks for the size the editor has
    // already: nothing resizes it, yet the bars must follow the page to its new width.
    if (bounds == getBounds())
        resized();
    else
        setBounds (bounds);
}

void VEXOFrameGUI::mouseDown (const juce::MouseEvent&)
{
    roomOnScreenChanged();
}

void VEXOFrameGUI::roomOnScreenChanged()
{
    updateConstrainer();

    auto* skin = getPageSkin();
    if (skin == nullptr || skin->getWidth() <= 0 || skin->getHeight() <= 0)
        return;
    if (const auto room = getRoomOnScreen(); ! room.isEmpty())
    {
        // No room beside the bars leaves the page a pixel: the smallest scale (an empty
        // room would be none at all).
        const auto page = getPageRoomIn (room, *skin);
        skin->setRoomFromHere (page.isEmpty() ? page.withSize (1, 1) : page);
    }
}

void VEXOFrameGUI::Constrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& old,
                                             const juce::Rectangle<int>& limits, bool stretchingTop, bool stretchingLeft,
                                             bool stretchingBottom, bool stretchingRight)
{
    if (fromBorder || editor.getParentComponent() == nullptr)
    {
        juce::ComponentBoundsConstrainer::checkBounds (bounds, old, limits, stretchingTop, stretchingLeft,
                                                       stretchingBottom, stretchingRight);
        return;
    }
    bounds.setSize (juce::jmax (bounds.getWidth(), getMinimumWidth()), juce::jmax (bounds.getHeight(), getMinimumHeight()));
}

void VEXOFrameGUI::Border::mouseDrag (const juce::MouseEvent& e)
{
    // Only the sizes the border gives: a host's window given meanwhile (JUCE's LV2 wrapper
    // passes it through the limits too) is the host's answer.
    const juce::ScopedValueSetter<bool> dragged (constrainer.fromBorder, true);
    juce::ResizableBorderComponent::mouseDrag (e);
}

void VEXOFrameGUI::Constrainer::applyBoundsToComponent (juce::Component& component, juce::Rectangle<int> bounds)
{
    // A host that keeps its window while the border shrinks the editor (jalv) gives that
    // window back: read as the answer to a size asked, the skin stays at the size dragged to
    // instead of growing back to the window.
    if (fromBorder && &component == &editor && editor.getParentComponent() != nullptr)
        editor.askHost (bounds);
    else
        juce::ComponentBoundsConstrainer::applyBoundsToComponent (component, bounds);
}

juce::Rectangle<int> VEXOFrameGUI::getScreenWorkArea() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = isShowing() || isOnDesktop() ? displays.getDisplayForRect (getScreenBounds())
                                                       : displays.getPrimaryDisplay();
    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}

juce::Rectangle<int> VEXOFrameGUI::getRoomOnScreen() const
{
    const auto area = getScreenWorkArea();
    if (area.isEmpty() || ! isShowing())
        return area;

    return getRoomFrom (area, getScreenPosition());
}

juce::Rectangle<int> VEXOFrameGUI::getRoomFrom (juce::Rectangle<int> workArea, juce::Point<int> topLeft)
{
    // The window the host keeps may be larger than the editor needs, and reach past the
    // edge already: only the screen from here on is room. A pixel at least, so that an
    // editor at the very edge still has a room, the smallest scale's.
    if (workArea.isEmpty())
        return {};
    return workArea.withLeft (juce::jlimit (workArea.getX(), workArea.getRight() - 1, topLeft.x))
                   .withTop (juce::jlimit (workArea.getY(), workArea.getBottom() - 1, topLeft.y));
}

Skin* VEXOFrameGUI::getPageSkin() const
{
    auto* page = dynamic_cast<SkinGUI*> (productView.get());
    return page != nullptr ? page->getSkin() : nullptr;
}

void VEXOFrameGUI::fitSkinToScreen()
{
    auto* skin = getPageSkin();
    if (skin == nullptr || skin->getWidth() <= 0 || skin->getHeight() <= 0)
        return;

    auto area = getScreenWorkArea();
    if (area.isEmpty())
        area = { Skin::fallbackDisplayWidth, Skin::fallbackDisplayHeight };
    skin->setFitArea (getPageRoomIn (area, *skin));
}

int VEXOFrameGUI::getBarsHeight (int width) const
{
    return getToolbarHeight (width) + (statusBar != nullptr ? getStatusBarHeight (width) : 0);
}

juce::Rectangle<int> VEXOFrameGUI::getPageRoomIn (juce::Rectangle<int> area, const Skin& skin) const
{
    auto room = area;
    int bars = 0;
    for (int width = area.getWidth(), pass = 0; pass < 3; ++pass)
    {
        const int needed = getBarsHeight (width);
        if (needed <= bars)
            break;
        bars = needed;
        room = area.withTrimmedTop (bars);
        width = (int) (skin.getWidth() * juce::jlimit (Skin::minScale, Skin::maxScale, skin.getScaleToFit (room)));
    }
    return room;
}

void VEXOFrameGUI::parentHierarchyChanged()
{
    fitSkinToScreen();
}

void VEXOFrameGUI::updateConstrainer()
{
    auto* f = frame.get();
    auto* product = f != nullptr ? f->getProduct() : nullptr;

    if (product == nullptr || ! productHasSkin())
    {
        constrainer.setFixedAspectRatio (0.0);
        constrainer.setMinimumSize (minimumWidth, minimumHeight);
        constrainer.setMaximumSize (unlimitedSize, unlimitedSize);
        return;
    }

    // No smaller than the editor at the smallest scale: a host's window below it (a window
    // manager may give one while it maps the window) is answered with a size that holds the
    // page whole, instead of being taken with the page shown clipped.
    juce::Point<int> smallest (1, 1);
    if (const auto* skin = getPageSkin(); skin != nullptr && skin->getWidth() > 0 && skin->getHeight() > 0)
    {
        const int width = juce::jmax (1, (int) (skin->getWidth() * Skin::minScale));
        smallest = { width, getBarsHeight (width) + juce::jmax (1, (int) (skin->getHeight() * Skin::minScale)) };
    }
    auto largest = juce::Point<int> (constrainer.getMaximumWidth(), constrainer.getMaximumHeight());
    if (const auto room = getRoomOnScreen(); ! room.isEmpty())
        largest = { room.getWidth(), room.getHeight() };
    constrainer.setSizeLimits (smallest.x, smallest.y, juce::jmax (smallest.x, largest.x), juce::jmax (smallest.y, largest.y));

    const auto r = product->getEditorSize();
    if (r.getWidth() <= 0.0f || getWidth() <= 0)
        return;

    const int bars = getBarsHeight (getWidth());
    const float viewHeight = r.getHeight() * (float) getWidth() / r.getWidth();
    const float total = (float) bars + viewHeight;
    if (total > 0.0f)
        constrainer.setFixedAspectRatio ((float) getWidth() / total);
}
