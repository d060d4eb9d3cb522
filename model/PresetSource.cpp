/*
 * Default listener loading: a listener that is also XmlAble reads a non-null preset with its own
 * readXml.
 */
#include "model/PresetSource.h"

#include "model/XmlAble.h"

void PresetListListener::loadPreset (PresetListBase*, const juce::XmlElement* preset, VEXOHistory* history, int mode)
{
    if (auto* persistent = dynamic_cast<XmlAble*> (this); persistent != nullptr && preset != nullptr)
        persistent->readXml (*preset, mode, history);
}
