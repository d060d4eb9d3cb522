#include "views/SkinGUI.h"

#include "frame/ProcessExit.h"
#include "model/Identifiers.h"

SkinGUI::SkinGUI (Skin* s, double scale, SkinChoice skinChoice)
    : SkinViewComp (s),
      fileChooser ("skin file", s != nullptr ? s->getFile() : juce::File(), false, false, false,
                   ids::skin::fileName, {}, "choose skin"),
      choice (std::move (skinChoice))
{
    fileChooser.setBounds (0, 0, getWidth(), chooserHeight);
    fileChooser.addListener (this);
    addAndMakeVisible (fileChooser);
    setOpaque (false);

    if (s == nullptr)
        return;

    if (scale != -1.0)
        s->setScale (scale, true);
    else if (! (s->getScale() >= 0.0))
        s->resetScale();

    // The pictures first: they decode on their own threads while the views are built.
    imageUse = std::make_unique<Skin::ImageUse> (*s, getDevicePixelsPerSkinPixel());
    changeListenerCallback (&s->getCompList());

    s->addChangeListener (this);
    s->getCompList().addChangeListener (this);
    s->boundsDriver.addChangeListener (this);
    s->getLoader().addChangeListener (this);
}

SkinGUI::~SkinGUI()
{
    cancelPendingUpdate();
    if (auto* s = skin.get())
    {
        s->removeChangeListener (this);
        s->boundsDriver.removeChangeListener (this);
        s->getCompList().removeChangeListener (this);
        s->getLoader().removeChangeListener (this);
    }
    fileChooser.removeListener (this);
    // The pictures go with the last page that holds them.
    imageUse.reset();
}

void SkinGUI::rebuildCompViews()
{
    auto* s = skin.get();
    compGUIs.clear();
    compControls.clear();
    fileChooser.setVisible (false);

    // The last control first, each new view on top: the skin file's first control ends up
    // topmost, and every control's input lies right above its picture.
    auto& comps = s->getCompList();
    for (int i = comps.size(); --i >= 0;)
    {
        // An exiting host waits for the page no longer: a page of fewer controls is still whole.
        if (processexit::hasBegun())
            break;
        auto& comp = *comps.getItem (i);
        auto* picture = compGUIs.add (createCompGUI (comp).release());
        auto* input = compControls.add (new SkinCompControll (comp));
        addAndMakeVisible (picture);
        addAndMakeVisible (input);
    }

    updateSize();
}

void SkinGUI::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Each decoded picture sends one, and sizing the page asks the X server where it shows,
    // which a busy machine may keep answering for seconds: an exiting host waits for none.
    auto* s = skin.get();
    if (s == nullptr || processexit::hasBegun())
        return;

    if (source == &s->getCompList() && s->getCompList().size() > 0)
        rebuildCompViews();

    updateSize();
    updateImageUse();
    s->sendChangeToComps (true);
    repaint();
}

double SkinGUI::getDevicePixelsPerSkinPixel() const
{
    auto* s = skin.get();
    const double scale = s != nullptr && s->getScale() > 0.0 ? s->getScale() : 1.0;

    auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = isShowing() ? displays.getDisplayForRect (getScreenBounds()) : displays.getPrimaryDisplay();
    const double density = display != nullptr && display->scale > 0.0 ? display->scale : 1.0;
    return scale * density * juce::Component::getApproximateScaleFactorForComponent (this);
}

void SkinGUI::updateImageUse()
{
    if (imageUse != nullptr)
        imageUse->setDevicePixels (getDevicePixelsPerSkinPixel());
}

void SkinGUI::parentHierarchyChanged()
{
    updateImageUse();
}

void SkinGUI::updateSize()
{
    auto* s = skin.get();
    if (s == nullptr)
        return;

    if (s->getWidth() > 0 && s->getHeight() > 0)
    {
        // An empty record means "size yourself again", also for a page that is still empty.
        if (s->viewBounds.isEmpty() || getLocalBounds() != s->viewBounds)
        {
            const auto size = getSizeAtScale();
            setSize (size.getWidth(), size.getHeight());
            s->viewBounds = getLocalBounds();
        }
    }
    else
    {
        setSize (getWidth(), chooserHeight);
    }

    repaint();
}

juce::Rectangle<int> SkinGUI::getSizeAtScale() const
{
    auto* s = skin.get();
    if (s == nullptr)
        return {};
    const double scale = s->getScale() > 0.0 ? s->getScale() : 1.0;
    return { (int) (s->getWidth() * scale), (int) (s->getHeight() * scale) };
}

void SkinGUI::resized()
{
    fileChooser.setBounds (0, 0, getWidth(), chooserHeight);

    auto* s = skin.get();
    if (s == nullptr)
        return;

    s->sendChangeToComps (true);

    // An empty page, or a skin without a size, says nothing about the scale; nor does the
    // size the scale gave the page: taking the scale that fits its truncated size would
    // shrink it a pixel at a time.
    if (getWidth() < 1 || getHeight() < 1 || s->getWidth() <= 0 || s->getHeight() <= 0
        || getLocalBounds() == getSizeAtScale())
        return;

    s->setScale (s->getScaleToFit (getLocalBounds()), true);
    if (getLocalBounds() != getSizeAtScale())
        triggerAsyncUpdate();
    updateImageUse();
}

void SkinGUI::handleAsyncUpdate()
{
    if (auto* s = skin.get())
    {
        s->viewBounds.setSize (0, 0);
        updateSize();
    }
}

void SkinGUI::filenameComponentChanged (juce::FilenameComponent*)
{
    const auto chosen = fileChooser.getCurrentFile();
    if (choice != nullptr)
    {
        choice (chosen);
        return;
    }

    auto* s = skin.get();
    if (s == nullptr || chosen.getFileName() != ids::skin::fileName)
        return;

    const auto skinsFolder = s->getFile().getParentDirectory().getParentDirectory();
    const auto folder = chosen.getParentDirectory();
    if (s->getFile() != juce::File() && folder.getParentDirectory() == skinsFolder)
        s->loadSkin (skinsFolder, folder.getFileName());
}

bool SkinGUI::isShowingReadouts()
{
    auto* s = skin.get();
    return s != nullptr && s->isShowingReadouts();
}

std::unique_ptr<SkinCompGUI> SkinGUI::createCompGUI (SkinComp& comp)
{
    return std::make_unique<SkinCompGUI> (comp);
}

bool SkinGUI::isLoading() const
{
    auto* s = skin.get();
    return s != nullptr && s->getLoaderProgress() != 1.0 && s->getBackground() == nullptr;
}

juce::String SkinGUI::getLoadingText (double progress)
{
    return "loading " + juce::String (progress * 100.0, 0) + "%";
}

void SkinGUI::paint (juce::Graphics& g)
{
    if (processexit::hasBegun())
        return; // what would show it goes with the process
    auto* s = skin.get();
    const auto* background = s != nullptr ? s->getBackground() : nullptr;
    if (background == nullptr)
        return;

    const auto& image = background->image;
    g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
}

void SkinGUI::paintOverChildren (juce::Graphics& g)
{
    auto* s = skin.get();
    if (s == nullptr || ! isLoading() || processexit::hasBegun())
        return;

    // One veil over the whole page, and the progress as a slim bar along its bottom edge:
    // a share of the page in another shade reads as a page left half drawn.
    const double progress = s->getLoaderProgress();
    g.fillAll (loadingVeilColour);
    g.setColour (juce::Colours::white);
    g.drawFittedText (getLoadingText (progress), getLocalBounds(), juce::Justification::centred, 2, 0.0f);
    const int bar = getLoadingBarHeight();
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.fillRect (0, getHeight() - bar, (int) (getWidth() * progress), bar);
}

int SkinGUI::getLoadingBarHeight() const
{
    return juce::jmax (2, getHeight() / 50);
}
