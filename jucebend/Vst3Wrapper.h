#pragma once

// JUCE's VST3 wrapper, compiled by the VST3 entry (plugin/Vst3Entry.cpp) with the renames of
// WrapperSource.h, its entry points under other names (the entry exports its own, held as
// host calls), and access to what the wrapper keeps private.
#include "jucebend/Expose.h"

#define GetPluginFactory juceGetPluginFactory
#define ModuleEntry juceModuleEntry
#define ModuleExit juceModuleExit
#define JUCEBEND_WRAPPER_SOURCE <juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp>
#include "jucebend/WrapperSource.h"
#undef JUCEBEND_WRAPPER_SOURCE
#undef ModuleExit
#undef ModuleEntry
#undef GetPluginFactory

#include <cstring>

namespace jucebend
{
    JUCEBEND_EXPOSE_MEMBER (Vst3ClassesOf, &juce::JucePluginFactory::classes)
    JUCEBEND_EXPOSE_MEMBER (Vst3AudioProcessorOf, &juce::JuceVST3EditController::audioProcessor)
    JUCEBEND_EXPOSE_TYPE (Vst3EditorClass, juce::JuceVST3EditController::JuceVST3Editor)
}

namespace jucebend::vst3
{
    using Steinberg::FUnknown;
    using Steinberg::Vst::IHostApplication;

    // (JUCE's wrapper headers define Component as a macro.)
    using JuceComponent = juce::JuceVST3Component;
    using JuceController = juce::JuceVST3EditController;
    /** JUCE's editor (IPlugView), private to its controller. */
    using JuceEditor = TypeOf<Vst3EditorClass>;

    /** What JUCE's component answers to IProcessContextRequirements, a method it keeps
        private: every part of the host's process context it reads. */
    constexpr Steinberg::uint32 processContextRequirements = [] {
        using R = Steinberg::Vst::IProcessContextRequirements;
        return R::kNeedSystemTime | R::kNeedContinousTimeSamples | R::kNeedProjectTimeMusic | R::kNeedBarPositionMusic
             | R::kNeedCycleMusic | R::kNeedSamplesToNextClock | R::kNeedTempo | R::kNeedTimeSignature | R::kNeedChord
             | R::kNeedFrameRate | R::kNeedTransportState;
    }();

    /** JUCE's factory, made on first use, with the plug-in's own functions making its
        components and controllers in place of JUCE's (the factory keeps its classes
        private). Holds a reference: release it. */
    inline juce::JucePluginFactory& factoryMaking (FUnknown* (*makeComponent) (IHostApplication*),
                                                   FUnknown* (*makeController) (IHostApplication*))
    {
        juceGetPluginFactory();
        auto& factory = *juce::globalFactory;
        for (auto& entry : factory.*memberOf (Vst3ClassesOf{}))
            if (entry->createFunction == juce::createComponentInstance)
                entry->createFunction = makeComponent;
            else if (entry->createFunction == juce::createControllerInstance)
                entry->createFunction = makeController;
        return factory;
    }

    /** An editor of type View (one of JuceEditor) for the controller, where JUCE's
        createView would make its own: a view named "editor" of a processor with an editor
        and none open. Null otherwise. */
    template <typename View>
    View* makeEditor (JuceController& controller, Steinberg::FIDString name)
    {
        auto* processor = controller.getPluginInstance();
        if (processor == nullptr || ! processor->hasEditor() || name == nullptr
            || std::strcmp (name, Steinberg::Vst::ViewType::kEditor) != 0 || processor->getActiveEditor() != nullptr)
            return nullptr;
        return new View (controller, *(controller.*memberOf (Vst3AudioProcessorOf{})).get());
    }
}
