#include "frame/AudioFormatManagerEx.h"

namespace
{
    // Made at load time, so the first call from any thread finds it.
    juce::CriticalSection instanceLock;
    AudioFormatManagerEx* instance = nullptr;
    bool creating = false;
}

AudioFormatManagerEx::~AudioFormatManagerEx()
{
    const juce::ScopedLock sl (instanceLock);
    if (instance == this)
        instance = nullptr;
}

AudioFormatManagerEx* AudioFormatManagerEx::getInstance()
{
    const juce::ScopedLock sl (instanceLock);
    if (instance == nullptr && ! creating)
    {
        // A format constructor that asked for the registry again would otherwise recurse.
        creating = true;
        instance = new AudioFormatManagerEx();
        creating = false;
    }
    return instance;
}

void AudioFormatManagerEx::ensureBasicFormats()
{
    // Hosts may build instances on more than one thread.
    const juce::ScopedLock sl (instanceLock);
    if (getNumKnownFormats() == 0)
        registerBasicFormats();
}
