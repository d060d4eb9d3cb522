// A skin folder: its skin file and images, as the input's parts (see fuzz::splitFiles).
// A skin reads it as the product reads its skin "default" and is bound to the shared
// instance's parameters; its pictures are decoded as an open editor has them decoded, and
// every control is made and painted at a scale fitted to the standard editor.
#include "FuzzSupport.h"
#include "Targets.h"

#include "frame/MultiFxProduct.h"
#include "frame/SkinFiles.h"
#include "frame/VEXOSkin.h"

#include <thread>

int fuzz::skin (const uint8_t* data, size_t size)
{
    fuzz::beginInput();
    auto& product = fuzz::productOf (fuzz::sharedInstance());
    const auto folder = product.getSkinsFolder().getChildFile (MultiFxProduct::defaultSkinName);
    folder.deleteRecursively();
    const auto parts = fuzz::splitFiles (data, size);
    fuzz::writeFile (folder.getChildFile (MultiFxProduct::skinFileName), parts.front().data, parts.front().size);
    for (size_t i = 1; i < parts.size(); ++i)
        if (SkinFiles::isPlainName (parts[i].name))
            fuzz::writeFile (folder.getChildFile (parts[i].name), parts[i].data, parts[i].size);
    {
        VEXOSkin skin;
        if (skin.loadSkin (product.getSkinsFolder(), MultiFxProduct::defaultSkinName))
            skin.bindParameters (product.getElement()->getParameters());
        skin.resetScale();
        skin.setScale (skin.getScaleToFit ({ 0, 0, 900, 556 }), true);
        const Skin::ImageUse use (skin, skin.getScale());
        // A sleep of JUCE's lasts longer than decoding takes for most inputs (and far
        // longer on a busy machine): hand the core over instead.
        while (skin.getFile() != juce::File() && skin.getLoaderProgress() < 1.0)
            std::this_thread::yield();

        const auto* images = skin.getImages();
        auto& comps = skin.getCompList();
        for (int i = 0; i < comps.size(); ++i)
        {
            auto* comp = comps.getItem (i);
            if (const auto* strip = images != nullptr ? images->find (comp->getName()) : nullptr;
                strip != nullptr && strip->image.isValid())
                strip->image.getPixelAt (0, strip->image.getHeight() - 1);
            comp->renderOverlay ({ 0, 0, 48, 48 });
            if (auto control = comp->createControl())
            {
                control->setBounds (0, 0, 48, 48);
                control->createComponentSnapshot (control->getLocalBounds());
            }
        }
    }
    fuzz::endInput();
    return 0;
}
