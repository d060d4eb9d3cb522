#include "frame/Skin.h"

#include "frame/SkinAttributes.h"
#include "frame/SkinFiles.h"
#include "frame/SkinScaleRow.h"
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
    pictureRelease.stopTimer();
    masterReference.clear();
    setComingImages (nullptr);
    shownImages.reset();
    scaleValue.removeListener (this);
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
    if (isShown())
        setScale (getDefaultScale(), true);
    else
        scale = -1.0;
    updateImages();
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
    // row that sets the scale, out of reach. The screen is the shown skin's only: a stored
    // scale restored without an editor stays as stored (and is saved again as it was).
    scale = newScale < minScale ? minScale : juce::jmin (newScale, isShown() ? getLargestScale() : maxScale);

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

double Skin::getLargestScaleFromHere() const
{
    const double largest = getLargestScale();
    if (roomFromHere.isEmpty())
        return largest;
    return juce::jlimit (minScale, largest, getScaleToFit (roomFromHere));
}

void Skin::setFitArea (const juce::Rectangle<int>& area)
{
    fitArea = area;
    if (isShown() && scale > getLargestScale())
    {
        viewBounds.setSize (0, 0);
        setScale (getLargestScale(), true);
    }
}

void Skin::resetScale()
{
    viewBounds.setSize (0, 0);
    setScale (juce::jmin (getDefaultScale(), getLargestScaleFromHere()), true);
}

void Skin::forgetScale()
{
    if (isShown())
        resetScale();
    else
        scale = -1.0;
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

juce::File Skin::getBackgroundFile() const
{
    return SkinFiles::imageFileIn (file.getParentDirectory(), "background");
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
    // The pictures belong to the controls: those of the next ones are asked for anew.
    setComingImages (nullptr);
    shownImages.reset();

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

    // The row offers the scales the skin takes on this screen.
    const double largest = juce::jmax (getLargestScale(), minScale + scaleRowMinimumSpan);
    auto* scaleRow = new SkinScaleRow (scaleValue, "scale", minScale, largest);
    scaleRow->setComponentID ("SkinScale");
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
    // The user's choice stops where the room from the editor's place ends; the skin's own
    // scale told to the row is no choice (and a skin nobody shows asks no display).
    const double chosen = value.getValue();
    setScale (chosen != scale && isShown() ? juce::jmin (chosen, getLargestScaleFromHere()) : chosen, true);
    if (chosen != scale)
        scaleValue = scale;   // the row shows the scale taken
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

//==============================================================================
const SkinImages* Skin::getImages() const
{
    if (comingImages != nullptr && comingImages->isComplete())
        return comingImages.get();
    return shownImages.get();
}

const SkinImages::Picture* Skin::getBackground() const
{
    const auto* background = getPicture ({});
    return background != nullptr && background->image.isValid() ? background : nullptr;
}

const SkinImages::Picture* Skin::getPicture (const juce::String& stem) const
{
    if (const auto* images = getImages())
        return images->find (stem);
    return comingImages != nullptr ? comingImages->findDecoded (stem) : nullptr;
}

double Skin::imageScaleFor (double devicePixels)
{
    if (! (devicePixels > 0.0))
        return 1.0;
    return juce::jlimit (1.0 / 16.0, 1.0, std::ceil (devicePixels * 16.0) / 16.0);
}

std::shared_ptr<SkinImages> Skin::makeImages (std::vector<SkinImages::Request> requests, double imageScale)
{
    return SkinImages::share (std::move (requests), imageScale);
}

std::vector<SkinImages::Request> Skin::getImageRequests() const
{
    std::vector<SkinImages::Request> requests;
    if (const auto background = getBackgroundFile(); background != juce::File())
        requests.push_back ({ {}, background, 0 });

    juce::StringArray stems;
    for (int i = 0; i < comps.size(); ++i)
    {
        auto* comp = comps.getItem (i);
        const auto strip = comp->getStripFile();
        // A strip shared by several controls is decoded once, cut by the first one's frames.
        if (strip == juce::File() || stems.contains (comp->getName()))
            continue;
        stems.add (comp->getName());
        requests.push_back ({ comp->getName(), strip, comp->getGraphicArea().getBounds().getHeight() });
    }
    return requests;
}

void Skin::updateImages()
{
    // A set that has just completed is the one shown from now on, whatever comes next.
    if (comingImages != nullptr && comingImages->isComplete())
        setComingImages (std::move (comingImages));

    if (imageUses.isEmpty() || file == juce::File())
    {
        // Pictures still being decoded are for nobody now; complete ones stay a while.
        setComingImages (nullptr);
        if (shownImages == nullptr || keepPicturesMs <= 0 || file == juce::File())
        {
            pictureRelease.stopTimer();
            shownImages.reset();
        }
        else if (! pictureRelease.isTimerRunning())
        {
            pictureRelease.startTimer (keepPicturesMs);
        }
        loader->sendChangeMessage();
        return;
    }
    pictureRelease.stopTimer();

    double devicePixels = 0.0;
    for (auto* use : imageUses)
        devicePixels = juce::jmax (devicePixels, use->getDevicePixels());

    // Sharp enough, and not more than half as large again as needed: kept.
    const auto wanted = imageScaleFor (devicePixels);
    const auto fits = [&] (const std::shared_ptr<SkinImages>& set)
    {
        return set != nullptr && set->getScale() >= wanted && set->getScale() <= imageScaleFor (devicePixels * 1.5);
    };

    if (fits (shownImages))
        setComingImages (nullptr);
    else if (! fits (comingImages))
        setComingImages (makeImages (getImageRequests(), wanted));
    loader->sendChangeMessage();
}

void Skin::setComingImages (std::shared_ptr<SkinImages> set)
{
    if (set != nullptr && set->isComplete())
    {
        shownImages = std::move (set);
        set = nullptr;
    }
    loader->watch (set.get());
    comingImages = std::move (set);
}

void Skin::PictureRelease::timerCallback()
{
    stopTimer();
    if (skin.imageUses.isEmpty())
    {
        skin.shownImages.reset();
        skin.loader->sendChangeMessage();
    }
}

//==============================================================================
Skin::ImageUse::ImageUse (Skin& owner, double pixels)
    : skin (&owner), devicePixels (pixels)
{
    owner.imageUses.add (this);
    owner.updateImages();
}

Skin::ImageUse::~ImageUse()
{
    if (auto* s = skin.get())
    {
        s->imageUses.removeFirstMatchingValue (this);
        s->updateImages();
    }
}

void Skin::ImageUse::setDevicePixels (double pixels)
{
    if (pixels == devicePixels)
        return;

    devicePixels = pixels;
    if (auto* s = skin.get())
        s->updateImages();
}

//==============================================================================
Skin::Loader::Loader (Skin& owner)
    : skin (owner)
{
}

Skin::Loader::~Loader()
{
    watch (nullptr);
}

double Skin::Loader::getProgress() const
{
    if (skin.getImages() != nullptr)
        return 1.0;
    // Just completed: the next message hands the pictures over.
    return skin.comingImages != nullptr ? juce::jmin (skin.comingImages->getProgress(), 1.0) : 0.0;
}

void Skin::Loader::watch (SkinImages* set)
{
    if (set == watched)
        return;
    if (watched != nullptr)
        watched->removeChangeListener (this);
    watched = set;
    if (watched != nullptr)
        watched->addChangeListener (this);
}

void Skin::Loader::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The finished set becomes the one drawn; the one it replaces goes (it is not the one
    // calling).
    if (skin.comingImages != nullptr && skin.comingImages->isComplete())
        skin.setComingImages (std::move (skin.comingImages));
    sendChangeMessage();
}
