#include "frame/Product.h"

#include "frame/VEXOFrame.h"
#include "model/AsyncMenu.h"
#include "model/DataFolders.h"
#include "model/DocTool.h"
#include "model/Identifiers.h"
#include "model/Preset.h"
#include "model/Translate.h"
#include "model/XmlChildren.h"
#include "model/XmlReading.h"

//==============================================================================
Product::SafeDefaultButton::SafeDefaultButton (Product& p)
    : juce::ButtonPropertyComponent ("save current state as default", false),
      product (&p)
{
    setComponentID ("SaveDefault");
    refresh();
}

Product::SafeDefaultButton::~SafeDefaultButton() = default;

void Product::SafeDefaultButton::buttonClicked()
{
    if (auto* p = product.get())
        p->saveDefaultState();
}

//==============================================================================
Product::FrameActionButton::FrameActionButton (VEXOFrame& f, const juce::String& rowName, const juce::String& text,
                                               const juce::String& componentID, Action a)
    : juce::ButtonPropertyComponent (rowName, false), frame (&f), buttonText (text), action (a)
{
    setComponentID (componentID);
    refresh();
}

Product::FrameActionButton::~FrameActionButton() = default;

void Product::FrameActionButton::buttonClicked()
{
    if (auto* f = frame.get())
        (f->*action)();
}

//==============================================================================
Product::Product (VEXOFrame& f, const juce::String& name)
{
    frame = &f;
    SimpleNamableObject::setName (name);

    DocTool::getInstance()->loadHelp (getProductDataFolder());

    uiState = std::make_unique<juce::XmlElement> (ids::uistate);

    readConfiguration();

    f.setProduct (this);

    Translate::getInstance()->loadFromFile (withShippedFallback (getProductDataFolder().getChildFile (Translate::fileName)));
    // The frame's settings took their texts before there was a product to name the table.
    f.readTexts();

    auto* texts = Translate::getInstance();
    helpDelay.setLabel ("help delay");
    helpDelay.setHelpText (texts->getText ("shared", "helpDelay"));
    openGL.setLabel ("openGL");
    openGL.setHelpText (texts->getText ("shared", "openGL"));
}

Product::~Product()
{
    // Views and buttons that hold the product weakly must find it gone before anything
    // of it is taken apart.
    masterReference.clear();
    frame = nullptr;
    configuration.reset();
    uiState.reset();
}

//==============================================================================
void Product::readConfiguration()
{
    configuration = XmlReading::parseFile (getCommonDataFolder().getChildFile (configFileName));
    openGL.setValue (nullptr, {}, true,
                     configuration != nullptr ? (configuration->getBoolAttribute (ids::openGL, openGL.isOn()) ? 1.0 : 0.0)
                                              : openGL.getValue());
}

float Product::getVersion()
{
    return (float) getVersionNumber();
}

juce::Array<juce::PropertyComponent*> Product::getGlobalSettingsComponents()
{
    juce::Array<juce::PropertyComponent*> rows;
    auto* f = getFrame();

    if (f != nullptr)
        rows.add (f->getPower().createPropertyComponent().release());
    rows.add (new SafeDefaultButton (*this));
    if (f != nullptr)
    {
        rows.add (new FrameActionButton (*f, "reset to default state", "reset", "ResetState", &VEXOFrame::askToReset));
        rows.add (new FrameActionButton (*f, "export state to a file", "export", "ExportState", &VEXOFrame::exportState));
        rows.add (f->getShowHelp().createPropertyComponent().release());
    }
    rows.add (helpDelay.createPropertyComponent().release());

    // A machine whose config.xml switches OpenGL off does not offer it at all.
    if (configuration == nullptr || configuration->getBoolAttribute (ids::openGL, true))
        rows.add (openGL.createPropertyComponent().release());

    return rows;
}

namespace
{
    /** A property panel with a background of its own: it lies over the product view, whose
        labels would otherwise show between and through its rows. It keeps the place the
        user scrolled it to across new sizes: a new scale lays the editor out anew, through
        sizes at which the panel's viewport would bring it up to the top, or nearly, for
        good. */
    struct OpaquePropertyPanel : juce::PropertyPanel
    {
        OpaquePropertyPanel() { setOpaque (true); }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (findColour (juce::PropertyComponent::backgroundColourId).withAlpha (1.0f));
            juce::PropertyPanel::paint (g);
        }

        void resized() override
        {
            auto& view = getViewport();
            // Anywhere else than where the last size left it: the user scrolled it there.
            if (view.getViewPositionY() != placedAt)
                scrolledTo = view.getViewPositionY();
            juce::PropertyPanel::resized();
            view.setViewPosition (view.getViewPositionX(), scrolledTo);
            placedAt = view.getViewPositionY();
        }

        int scrolledTo = 0, placedAt = 0;
    };
}

std::unique_ptr<juce::PropertyPanel> Product::createSettingsPanel()
{
    auto panel = std::make_unique<OpaquePropertyPanel>();
    panel->setComponentID (settingsPanelID);
    addPropertiesTo (*panel);

    // The rows draw no background of their own: the panel's shows through them.
    for (auto* child : panel->getChildren())
        child->setOpaque (false);
    panel->setBufferedToImage (true);
    return panel;
}

std::unique_ptr<Preset> Product::createPreset (PresetListBase*, int mode)
{
    auto preset = std::make_unique<Preset> (getName(), (double) getVersion());
    if (auto* f = getFrame())
        f->getPluginParameters().writeToXml (*preset, XmlAble::preset);
    openGL.writeToXml (*preset, mode, {});
    preset->addChildElement (new juce::XmlElement (*uiState));
    return preset;
}

void Product::loadPreset (PresetListBase*, const juce::XmlElement* preset, VEXOHistory* history, int mode)
{
    if (preset == nullptr)
        return;

    if (auto* f = getFrame())
        f->getPluginParameters().readFromXml (*preset, mode, history);
    for (auto* child : preset->getChildIterator())
        if (child->getTagName() == ids::uistate)
        {
            uiState = std::make_unique<juce::XmlElement> (*child);
            break;
        }
    openGL.readFromXml (*preset, mode, history, {});
    readXml (*preset, mode, history);
}

VEXOFrame* Product::getFrame() const
{
    return frame.get();
}

//==============================================================================
juce::File Product::getProductDataFolder() const
{
    return ::getProductDataFolder (getName());
}

juce::File Product::getDefaultStateFile() const
{
    return getUserDataFolder().getChildFile (getName()).getChildFile (defaultStateFileName);
}

void Product::saveDefaultState()
{
    if (! getDefaultStateFile().exists())
    {
        writeDefaultState();
        return;
    }

    juce::PopupMenu menu;
    menu.addItem (overwriteItemId, overwriteQuestion, true, false);

    // The answer comes later; the product may be gone by then. Dismissing the menu
    // (result 0) keeps the old file.
    juce::WeakReference<Product> self (this);
    AsyncMenu::showAtMouse (menu, [self] (int result)
                            {
                                if (result == overwriteItemId)
                                    if (auto* p = self.get())
                                        p->writeDefaultState();
                            });
}

bool Product::writeDefaultState()
{
    const auto file = getDefaultStateFile();
    if (! file.getParentDirectory().createDirectory())
        return false;

    auto preset = createPreset (nullptr, XmlAble::preset);
    if (preset == nullptr)
        return false;
    save (*preset, XmlAble::fullState);

    // Written through a temporary file, so a failed write leaves the old default intact.
    return preset->writeTo (file);
}

void Product::loadDefaultState()
{
    if (auto root = XmlReading::parseFile (getDefaultStateFile()))
        loadPreset (nullptr, root.get(), nullptr, XmlAble::fullState);
}

int Product::getHelpDelayMs() const
{
    // A stored value is taken unclamped; the wait must stay within the setting's range.
    const double seconds = juce::jlimit (helpDelay.getMinimum(), helpDelay.getMaximum(), helpDelay.getValue());
    return (int) (seconds * 1000.0);
}
