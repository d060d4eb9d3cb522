/*
 * Lists, as X-macro tables, the methods a host can call on each of the plug-in's VST3 objects and
 * on the module, giving for each the parameter list to declare it, the argument list to forward
 * it, and the expression for its refused result. An includer defines X and expands a table. The
 * combined lists near the end join the per-interface tables into one list per object, so a single
 * X expansion covers every interface that object answers to. The two helpers in etork::vst3 build
 * refused results: noObject clears an out-pointer, and nothing yields a value-initialised result
 * of any type.
 */
#pragma once

// Every call a VST3 host can make into the plug-in, one table per interface: the VST3 entry
// (Vst3Entry.cpp) makes each object's methods from these, and the exit checks
// (tests/hosts/vst3) call each one after the host has begun to exit. A table must name every
// method of its interface: the entry fails to compile otherwise (Vst3Entry.cpp).
//
//   X (kind, interface, result, method, (parameters), (arguments), refused)
//
// kind: `held`, a host call (HostCalls.h) that returns `refused` once the process exits, or
// `audio`, the audio thread's process(), which is never held and is JUCE's own. `refused`
// is an expression of the parameters (empty for void): the whole of what a refused call
// does. The names are those of namespace Steinberg; the includer declares them first.
#include <type_traits>

namespace etork::vst3
{
    /** What a refused queryInterface or createInstance leaves: no object. */
    inline Steinberg::tresult noObject (void** object, Steinberg::tresult result) noexcept
    {
        // Out-pointers are written only when the host passed one, so a null `object` is not
        // dereferenced. Otherwise a refused call leaves the host holding a null pointer instead of
        // whatever the slot held before.
        if (object != nullptr)
            *object = nullptr;
        // Returns exactly the code the table entry chose. A refused queryInterface passes
        // kNoInterface and a refused createInstance passes kResultFalse, so both clear `object`
        // but report different codes.
        return result;
    }

    /** A value-initialised Result, or nothing for void, whatever a call was given. */
    template <typename Result, typename... Arguments>
    Result nothing (const Arguments&...) noexcept
    {
        // The if constexpr branch keeps a void instantiation free of any return statement, so
        // nothing<void> compiles. For uint32 it yields 0, and for a pointer result it yields
        // nullptr. The arguments are taken by const reference and never read, so any argument list
        // is accepted.
        if constexpr (! std::is_void_v<Result>)
            return Result {};
    }
}

// A refused addRef or release reports 1 and, since the refused expression is all it does, changes
// no count. A refused queryInterface goes through noObject with kNoInterface.
#define ETORK_VST3_FUNKNOWN(X) \
    X (held, FUnknown, tresult, queryInterface, (const TUID iid, void** object), (iid, object), \
       etork::vst3::noObject (object, kNoInterface)) \
    X (held, FUnknown, uint32, addRef, (), (), 1) \
    X (held, FUnknown, uint32, release, (), (), 1)

// Refused initialize and terminate both report kResultFalse and leave the context untouched.
#define ETORK_VST3_IPLUGINBASE(X) \
    X (held, IPluginBase, tresult, initialize, (FUnknown* context), (context), kResultFalse) \
    X (held, IPluginBase, tresult, terminate, (), (), kResultFalse)

// The refused column is empty because update returns void: a refused call does nothing at all.
#define ETORK_VST3_IDEPENDENT(X) \
    X (held, IDependent, void, update, (FUnknown* changed, int32 message), (changed, message), )

// A refused getBusCount reports 0 buses, and every tresult method reports kResultFalse. Reference
// out-parameters such as BusInfo& and RoutingInfo& are left as the host passed them.
#define ETORK_VST3_ICOMPONENT(X) \
    X (held, Vst::IComponent, tresult, getControllerClassId, (TUID id), (id), kResultFalse) \
    X (held, Vst::IComponent, tresult, setIoMode, (Vst::IoMode mode), (mode), kResultFalse) \
    X (held, Vst::IComponent, int32, getBusCount, (Vst::MediaType type, Vst::BusDirection dir), (type, dir), 0) \
    X (held, Vst::IComponent, tresult, getBusInfo, \
       (Vst::MediaType type, Vst::BusDirection dir, int32 index, Vst::BusInfo& bus), (type, dir, index, bus), kResultFalse) \
    X (held, Vst::IComponent, tresult, getRoutingInfo, (Vst::RoutingInfo& in, Vst::RoutingInfo& out), (in, out), \
       kResultFalse) \
    X (held, Vst::IComponent, tresult, activateBus, \
       (Vst::MediaType type, Vst::BusDirection dir, int32 index, TBool state), (type, dir, index, state), kResultFalse) \
    X (held, Vst::IComponent, tresult, setActive, (TBool state), (state), kResultFalse) \
    X (held, Vst::IComponent, tresult, setState, (IBStream* state), (state), kResultFalse) \
    X (held, Vst::IComponent, tresult, getState, (IBStream* state), (state), kResultFalse)

// The row for process keeps the same seven columns as every held row, so one X definition can
// expand the whole table. Its kind, `audio`, is what tells it apart.
#define ETORK_VST3_IAUDIOPROCESSOR(X) \
    X (held, Vst::IAudioProcessor, tresult, setBusArrangements, \
       (Vst::SpeakerArrangement* inputs, int32 numIns, Vst::SpeakerArrangement* outputs, int32 numOuts), \
       (inputs, numIns, outputs, numOuts), kResultFalse) \
    X (held, Vst::IAudioProcessor, tresult, getBusArrangement, \
       (Vst::BusDirection dir, int32 index, Vst::SpeakerArrangement& arrangement), (dir, index, arrangement), kResultFalse) \
    X (held, Vst::IAudioProcessor, tresult, canProcessSampleSize, (int32 size), (size), kResultFalse) \
    X (held, Vst::IAudioProcessor, uint32, getLatencySamples, (), (), 0) \
    X (held, Vst::IAudioProcessor, tresult, setupProcessing, (Vst::ProcessSetup& setup), (setup), kResultFalse) \
    X (held, Vst::IAudioProcessor, tresult, setProcessing, (TBool state), (state), kResultFalse) \
    X (audio, Vst::IAudioProcessor, tresult, process, (Vst::ProcessData& data), (data), kResultFalse) \
    X (held, Vst::IAudioProcessor, uint32, getTailSamples, (), (), 0)

// A refused call reports 0, meaning no process-context fields are requested.
#define ETORK_VST3_IPROCESSCONTEXTREQUIREMENTS(X) \
    X (held, Vst::IProcessContextRequirements, uint32, getProcessContextRequirements, (), (), 0)

// The String128 parameters are arrays and decay to pointers, so a refused call leaves the host's
// buffers unwritten. The refused getSelectedUnit returns Vst::kRootUnitId instead of a zero of
// UnitID.
#define ETORK_VST3_IUNITINFO(X) \
    X (held, Vst::IUnitInfo, int32, getUnitCount, (), (), 0) \
    X (held, Vst::IUnitInfo, tresult, getUnitInfo, (int32 index, Vst::UnitInfo& info), (index, info), kResultFalse) \
    X (held, Vst::IUnitInfo, int32, getProgramListCount, (), (), 0) \
    X (held, Vst::IUnitInfo, tresult, getProgramListInfo, (int32 index, Vst::ProgramListInfo& info), (index, info), \
       kResultFalse) \
    X (held, Vst::IUnitInfo, tresult, getProgramName, \
       (Vst::ProgramListID list, int32 program, Vst::String128 name), (list, program, name), kResultFalse) \
    X (held, Vst::IUnitInfo, tresult, getProgramInfo, \
       (Vst::ProgramListID list, int32 program, Vst::CString attribute, Vst::String128 value), \
       (list, program, attribute, value), kResultFalse) \
    X (held, Vst::IUnitInfo, tresult, hasProgramPitchNames, (Vst::ProgramListID list, int32 program), (list, program), \
       kResultFalse) \
    X (held, Vst::IUnitInfo, tresult, getProgramPitchName, \
       (Vst::ProgramListID list, int32 program, int16 pitch, Vst::String128 name), (list, program, pitch, name), \
       kResultFalse) \
    X (held, Vst::IUnitInfo, Vst::UnitID, getSelectedUnit, (), (), Vst::kRootUnitId) \
    X (held, Vst::IUnitInfo, tresult, selectUnit, (Vst::UnitID unit), (unit), kResultFalse) \
    X (held, Vst::IUnitInfo, tresult, getUnitByBus, \
       (Vst::MediaType type, Vst::BusDirection dir, int32 bus, int32 channel, Vst::UnitID& unit), \
       (type, dir, bus, channel, unit), kResultFalse) \
    X (held, Vst::IUnitInfo, tresult, setUnitProgramData, (int32 listOrUnit, int32 program, IBStream* data), \
       (listOrUnit, program, data), kResultFalse)

// A refused connect, disconnect or notify reports kResultFalse and touches neither the other point
// nor the message.
#define ETORK_VST3_ICONNECTIONPOINT(X) \
    X (held, Vst::IConnectionPoint, tresult, connect, (Vst::IConnectionPoint* other), (other), kResultFalse) \
    X (held, Vst::IConnectionPoint, tresult, disconnect, (Vst::IConnectionPoint* other), (other), kResultFalse) \
    X (held, Vst::IConnectionPoint, tresult, notify, (Vst::IMessage* message), (message), kResultFalse)

// The three conversion methods report 0.0 when refused, and a refused createView returns nullptr,
// so the host receives no editor. ParamValue& and String128 out-parameters stay unwritten.
#define ETORK_VST3_IEDITCONTROLLER(X) \
    X (held, Vst::IEditController, tresult, setComponentState, (IBStream* state), (state), kResultFalse) \
    X (held, Vst::IEditController, tresult, setState, (IBStream* state), (state), kResultFalse) \
    X (held, Vst::IEditController, tresult, getState, (IBStream* state), (state), kResultFalse) \
    X (held, Vst::IEditController, int32, getParameterCount, (), (), 0) \
    X (held, Vst::IEditController, tresult, getParameterInfo, (int32 index, Vst::ParameterInfo& info), (index, info), \
       kResultFalse) \
    X (held, Vst::IEditController, tresult, getParamStringByValue, \
       (Vst::ParamID id, Vst::ParamValue value, Vst::String128 text), (id, value, text), kResultFalse) \
    X (held, Vst::IEditController, tresult, getParamValueByString, \
       (Vst::ParamID id, Vst::TChar* text, Vst::ParamValue& value), (id, text, value), kResultFalse) \
    X (held, Vst::IEditController, Vst::ParamValue, normalizedParamToPlain, (Vst::ParamID id, Vst::ParamValue value), \
       (id, value), 0.0) \
    X (held, Vst::IEditController, Vst::ParamValue, plainParamToNormalized, (Vst::ParamID id, Vst::ParamValue value), \
       (id, value), 0.0) \
    X (held, Vst::IEditController, Vst::ParamValue, getParamNormalized, (Vst::ParamID id), (id), 0.0) \
    X (held, Vst::IEditController, tresult, setParamNormalized, (Vst::ParamID id, Vst::ParamValue value), (id, value), \
       kResultFalse) \
    X (held, Vst::IEditController, tresult, setComponentHandler, (Vst::IComponentHandler* handler), (handler), \
       kResultFalse) \
    X (held, Vst::IEditController, IPlugView*, createView, (FIDString name), (name), nullptr)

// Refused calls report kResultFalse whether or not onlyCheck is set.
#define ETORK_VST3_IEDITCONTROLLER2(X) \
    X (held, Vst::IEditController2, tresult, setKnobMode, (Vst::KnobMode mode), (mode), kResultFalse) \
    X (held, Vst::IEditController2, tresult, openHelp, (TBool onlyCheck), (onlyCheck), kResultFalse) \
    X (held, Vst::IEditController2, tresult, openAboutBox, (TBool onlyCheck), (onlyCheck), kResultFalse)

// A refused call leaves the ParamID& out-parameter as the host passed it.
#define ETORK_VST3_IMIDIMAPPING(X) \
    X (held, Vst::IMidiMapping, tresult, getMidiControllerAssignment, \
       (int32 bus, int16 channel, Vst::CtrlNumber controller, Vst::ParamID& id), (bus, channel, controller, id), \
       kResultFalse)

// The interface is named with its nested namespace, Vst::ChannelContext, as the includer's
// declarations must match.
#define ETORK_VST3_IINFOLISTENER(X) \
    X (held, Vst::ChannelContext::IInfoListener, tresult, setChannelContextInfos, (Vst::IAttributeList* list), (list), \
       kResultFalse)

// Every method here returns tresult, and each refused call reports kResultFalse, including
// attached and removed. The ViewRect pointers passed to getSize, onSize and checkSizeConstraint
// are not written.
#define ETORK_VST3_IPLUGVIEW(X) \
    X (held, IPlugView, tresult, isPlatformTypeSupported, (FIDString type), (type), kResultFalse) \
    X (held, IPlugView, tresult, attached, (void* parent, FIDString type), (parent, type), kResultFalse) \
    X (held, IPlugView, tresult, removed, (), (), kResultFalse) \
    X (held, IPlugView, tresult, onWheel, (float distance), (distance), kResultFalse) \
    X (held, IPlugView, tresult, onKeyDown, (char16 key, int16 code, int16 modifiers), (key, code, modifiers), kResultFalse) \
    X (held, IPlugView, tresult, onKeyUp, (char16 key, int16 code, int16 modifiers), (key, code, modifiers), kResultFalse) \
    X (held, IPlugView, tresult, getSize, (ViewRect* size), (size), kResultFalse) \
    X (held, IPlugView, tresult, onSize, (ViewRect* size), (size), kResultFalse) \
    X (held, IPlugView, tresult, onFocus, (TBool state), (state), kResultFalse) \
    X (held, IPlugView, tresult, setFrame, (IPlugFrame* frame), (frame), kResultFalse) \
    X (held, IPlugView, tresult, canResize, (), (), kResultFalse) \
    X (held, IPlugView, tresult, checkSizeConstraint, (ViewRect* rect), (rect), kResultFalse)

// The parameter type is nested in the interface, so it is spelled with the interface's
// qualification.
#define ETORK_VST3_IPLUGVIEWCONTENTSCALESUPPORT(X) \
    X (held, IPlugViewContentScaleSupport, tresult, setContentScaleFactor, \
       (IPlugViewContentScaleSupport::ScaleFactor factor), (factor), kResultFalse)

// What the plug-in's editor registers with a host's run loop (Linux::IRunLoop) to hear of
// its X connection.
#define ETORK_VST3_IEVENTHANDLER(X) \
    X (held, Linux::IEventHandler, void, onFDIsSet, (Linux::FileDescriptor fd), (fd), )

// createInstance clears `object` through noObject like queryInterface, but reports kResultFalse
// where queryInterface reports kNoInterface. countClasses reports 0 when refused.
#define ETORK_VST3_IPLUGINFACTORY(X) \
    X (held, IPluginFactory, tresult, getFactoryInfo, (PFactoryInfo* info), (info), kResultFalse) \
    X (held, IPluginFactory, int32, countClasses, (), (), 0) \
    X (held, IPluginFactory, tresult, getClassInfo, (int32 index, PClassInfo* info), (index, info), kResultFalse) \
    X (held, IPluginFactory, tresult, createInstance, (FIDString cid, FIDString iid, void** object), (cid, iid, object), \
       etork::vst3::noObject (object, kResultFalse))

// The refused call leaves the PClassInfo2 the host passed unwritten.
#define ETORK_VST3_IPLUGINFACTORY2(X) \
    X (held, IPluginFactory2, tresult, getClassInfo2, (int32 index, PClassInfo2* info), (index, info), kResultFalse)

// A refused getClassInfoUnicode leaves the PClassInfoW unwritten, and a refused setHostContext
// keeps no context.
#define ETORK_VST3_IPLUGINFACTORY3(X) \
    X (held, IPluginFactory3, tresult, getClassInfoUnicode, (int32 index, PClassInfoW* info), (index, info), kResultFalse) \
    X (held, IPluginFactory3, tresult, setHostContext, (FUnknown* context), (context), kResultFalse)

// The objects a host meets, each with every interface it answers to (queryInterface).

/** JUCE's audio component. */
#define ETORK_VST3_COMPONENT_CALLS(X) \
    ETORK_VST3_FUNKNOWN (X) ETORK_VST3_IPLUGINBASE (X) ETORK_VST3_ICOMPONENT (X) ETORK_VST3_IAUDIOPROCESSOR (X) \
    ETORK_VST3_IUNITINFO (X) ETORK_VST3_ICONNECTIONPOINT (X) ETORK_VST3_IPROCESSCONTEXTREQUIREMENTS (X)

/** JUCE's edit controller. */
#define ETORK_VST3_CONTROLLER_CALLS(X) \
    ETORK_VST3_FUNKNOWN (X) ETORK_VST3_IPLUGINBASE (X) ETORK_VST3_IEDITCONTROLLER (X) ETORK_VST3_IEDITCONTROLLER2 (X) \
    ETORK_VST3_ICONNECTIONPOINT (X) ETORK_VST3_IMIDIMAPPING (X) ETORK_VST3_IUNITINFO (X) ETORK_VST3_IINFOLISTENER (X) \
    ETORK_VST3_IDEPENDENT (X)

/** The controller's editor (createView). */
#define ETORK_VST3_VIEW_CALLS(X) \
    ETORK_VST3_FUNKNOWN (X) ETORK_VST3_IPLUGVIEW (X) ETORK_VST3_IPLUGVIEWCONTENTSCALESUPPORT (X) ETORK_VST3_IDEPENDENT (X)

/** The factory (GetPluginFactory). */
#define ETORK_VST3_FACTORY_CALLS(X) \
    ETORK_VST3_FUNKNOWN (X) ETORK_VST3_IPLUGINFACTORY (X) ETORK_VST3_IPLUGINFACTORY2 (X) ETORK_VST3_IPLUGINFACTORY3 (X)

/** What the editor registers with a host's run loop for its descriptors (it registers no
    timers). */
#define ETORK_VST3_EVENT_HANDLER_CALLS(X) ETORK_VST3_FUNKNOWN (X) ETORK_VST3_IEVENTHANDLER (X)

/** The module's exported functions, outside any object (Vst3Entry.cpp). */
#define ETORK_VST3_MODULE_CALLS(X) \
    X (held, Module, IPluginFactory*, GetPluginFactory, (), (), nullptr) \
    X (held, Module, bool, ModuleEntry, (void* library), (library), false) \
    X (held, Module, bool, ModuleExit, (), (), false)
