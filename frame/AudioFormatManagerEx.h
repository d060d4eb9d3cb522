#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

/** The application-wide registry of audio file formats. Every frame makes sure it knows
    JUCE's basic formats; it lives until the program shuts down. */
class AudioFormatManagerEx : public juce::AudioFormatManager,
                             public juce::DeletedAtShutdown
{
public:
    ~AudioFormatManagerEx() override;

    /** The one registry, made on first use; safe to call from several threads. */
    static AudioFormatManagerEx* getInstance();

    /** Registers JUCE's basic formats unless the registry already knows some format. */
    void ensureBasicFormats();

private:
    AudioFormatManagerEx() = default;

    JUCE_DECLARE_NON_COPYABLE (AudioFormatManagerEx)
};
