#include "frame/Skin.h"

#include "frame/SkinAttributes.h"
#include "frame/SkinFiles.h"
#include "model/Identifiers.h"
#include "model/VEXOHistory.h"
#include "model/XmlReading.h"

#include <cmath>

Skin::Skin()
    : showReadouts (juce::var (true)), loader (std::make_unique<Loader> (*this))
{
    scaleValue.addListener (this);
}

Skin::~Skin()
{
    stopLoader();
    masterReference.clear();
    scaleValue.removeListener (this);
}

void Skin::stopLoader()
{
    // Without a time limit: the controls and images it uses are deleted next.
    loader->stopThread (-1);
}

bool Skin::loadSkin (const juce::File& skinsFolder, const juce::String& skinName)
{
    const auto skinFile = SkinFiles::findSkinFile (skinsFolder, skinName);
    return skinFile != juce::File() && loadFromFile (skinFile);
}

bool Skin::loadFromFile (const juce::File& newFile)
{
    const auto root = XmlReading::parseFile (newFile);
    if (root == nullptr)
        return false;

    stopLoader(); // it reads the file's folder
    file = newFile;
    readSkin (*root);
    return true;
}

void Skin::readSkin (const juce::XmlElement& root)
{
    clearComps();

    setName (root.getStringAttribute (ids::name));
    screenRatio = SkinAttributes::readDouble (root, ids::skin::screenRatio, 0.5, 0.0, 10.0);
    boundsDriver.setBoundsRect (SkinAttributes::parseRectangle (root.getStringAttribute (ids::skin::bounds)));

    {
        const juce::ScopedLock sl (backgroundLock);
        background = {};
    }

    const juce::XmlElement* compsElement = nullptr;
    for (auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (ids::skin::comps))
        {
            compsElement = child;
            break;
        }

    if (compsElement != nullptr)
        for (auto* element : compsElement->getChildIterator())
        {
            auto comp = createComp();
            // In the list before it reads, so that its default parameter index is its position.
            if (! comp->moveTo (&comps, -1, nullptr))
                continue;
            comp.release()->readXml (*element);
        }

    viewBounds.setSize (0, 0);
    setScale (getDefaultScale(), true);

    loader->setProgress (0.0);
    loader->startThread();
}

std::unique_ptr<SkinComp> Skin::createComp()
{
    return std::make_unique<SkinComp> (this);
}

juce::String Skin::getSkinName() const
{
    return file == juce::File() ? juce::String() : file.getParentDirectory().getFileName();
}

void Skin::setScale (double newScale, bool notifyAll)
{
    if (newScale == scale || std::isnan (newScale))
        return;

    // A scale that does not fit the screen would leave the editor's controls, and the very
    // row that sets the scale, out of reach.
    scale = newScale < minScale ? minScale : juce::jmin (newScale, getLargestScale());

    if (notifyAll)
    {
        sendChangeMessage();
        sendChangeToComps (true);
        scaleValue = scale;
    }
    else
    {
        sendChangeToComps (false);
    }
}

double Skin::getDefaultScale() const
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return getDefaultScaleFor (display != nullptr ? display->totalArea
                                                  : juce::Rectangle<int> (fallbackDisplayWidth, fallbackDisplayHeight));
}

double Skin::getDefaultScaleFor (const juce::Rectangle<int>& display) const
{
    const auto ratio = getScreenRatio();
    const auto aw = (int) (display.getWidth() * ratio);
    const auto ah = (int) (display.getHeight() * ratio);
    return juce::jmin ((double) aw / getWidth(), (double) ah / getHeight());
}

juce::Rectangle<int> Skin::getFitArea() const
{
    if (! fitArea.isEmpty())
        return fitArea;
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return display != nullptr ? display->userArea : juce::Rectangle<int> (fallbackDisplayWidth, fallbackDisplayHeight);
}

double Skin::getLargestScale() const
{
    const auto room = getFitArea();
    const double fit = juce::jmin ((double) room.getWidth() / getWidth(), (double) room.getHeight() / getHeight());
    // A skin without a size fits anywhere (the quotients are infinite); not a number counts
    // as no room.
    return fit > minScale ? juce::jmin (fit, maxScale) : minScale;
}

void Skin::setFitArea (const juce::Rectangle<int>& area)
{
    fitArea = area;
    if (scale > getLargestScale())
    {
        viewBounds.setSize (0, 0);
        setScale (getLargestScale(), true);
    }
}

void Skin::resetScale()
{
    viewBounds.setSize (0, 0);
    setScale (getDefaultScale(), true);
}

double Skin::getScaleToFit (const juce::Rectangle<int>& area) const
{
    return juce::jmin ((double) area.getWidth() / getWidth(), (double) area.getHeight() / getHeight());
}

void Skin::sendChangeToComps (bool synchronous)
{
    for (int i = comps.size(); --i >= 0;)
    {
        auto* comp = comps.getItem (i);
        if (synchronous)
            comp->sendSynchronousChangeMessage();
        else
            comp->sendChangeMessage();
    }
}

juce::Image Skin::loadBackground()
{
    {
        const juce::ScopedLock sl (backgroundLock);
        if (background.isValid())
            return background;
    }

    juce::Image loaded;
    if (file != juce::File())
        loaded = SkinFiles::loadImage (SkinFiles::imageFileIn (file.getParentDirectory(), "background"));

    const juce::ScopedLock sl (backgroundLock);
    if (background.isNull())
        background = loaded;
    return background;
}

SkinComp* Skin::findComp (const juce::String& name) const
{
    for (int i = comps.size(); --i >= 0;)
        if (auto* comp = comps.getItem (i); comp->getName() == name)
            return comp;

    return nullptr;
}

void Skin::clearComps()
{
    stopLoader();
    loader->setProgress (0.0);

    // Controls leave through a history's trash, as every list removal does, and are deleted
    // with it.
    VEXOHistory history (nullptr);
    while (comps.size() > 0)
    {
        auto* last = comps.getItem (comps.size() - 1);
        last->removeToTrash (&history);

        if (comps.indexOf (last) >= 0) // the move was refused: delete it here
        {
            comps.remove (last);
            delete last;
        }
    }

    sendChangeMessage();
}

juce::Array<juce::PropertyComponent*> Skin::getPropertyComponents()
{
    scaleValue = scale;

    // The row offers the scales the skin takes on this screen, and a press leaves the value
    // where it is: only a drag moves it, from there.
    const double largest = juce::jmax (getLargestScale(), minScale + scaleRowMinimumSpan);
    auto* scaleRow = new juce::SliderPropertyComponent (scaleValue, "scale", minScale, largest, 0.0, 1.0, false);
    scaleRow->setComponentID ("SkinScale");
    if (auto* slider = dynamic_cast<juce::Slider*> (scaleRow->getChildComponent (0)))
    {
        slider->setSliderSnapsToMousePosition (false);
        // The scale stays continuous; its text box shows what a reader can use (0.50, not
        // the 0.5044444 a continuous slider prints).
        slider->setNumDecimalPlacesToDisplay (2);
    }
    auto* resetRow = new ResetSizeButton (*this);
    resetRow->setComponentID ("SkinScaleReset");
    auto* readoutsRow = new juce::BooleanPropertyComponent (showReadouts, "show parameter readouts", "visible");
    readoutsRow->setComponentID ("SkinReadouts");

    return { scaleRow, resetRow, readoutsRow };
}

void Skin::valueChanged (juce::Value& value)
{
    if (! value.refersToSameSourceAs (scaleValue))
        return;

    viewBounds.setSize (0, 0);
    setScale ((double) value.getValue(), true);
}

Skin::ResetSizeButton::ResetSizeButton (Skin& owner)
    : juce::ButtonPropertyComponent ("reset ui size", false), skin (&owner)
{
    refresh();
}

void Skin::ResetSizeButton::buttonClicked()
{
    if (auto* s = skin.get())
        s->resetScale();
}

Skin::Loader::Loader (Skin& owner)
    : juce::Thread ("skinloader"), skin (owner)
{
}

Skin::Loader::~Loader()
{
    stopThread (-1);
}

void Skin::Loader::run()
{
    setProgress (0.0);
    auto& comps = skin.getCompList();
    const int n = comps.size();

    if (threadShouldExit())
        return;

    const double step = 1.0 / (n + 1);
    double done = 0.0;

    skin.loadBackground();
    setProgress (done += step);
    sendChangeMessage();

    for (int i = n; --i >= 0;)
    {
        if (threadShouldExit())
            return;

        comps.getItem (i)->loadImage();
        setProgress (done += step);
        sendChangeMessage();
    }

    // The sum of the steps may fall just short of 1.0; views wait for exactly 1.0, so they
    // are told once more.
    setProgress (1.0);
    sendChangeMessage();
}
