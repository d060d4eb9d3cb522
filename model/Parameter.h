#pragma once

#include "model/IconSource.h"
#include "model/ModulationTarget.h"
#include "model/ParameterGesture.h"
#include "model/ParameterListener.h"
#include "model/ParameterOption.h"
#include "model/ParameterTextConverter.h"
#include "model/UISource.h"
#include "model/XmlAble.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

class ParameterSlider;
class VEXOHistory;

/** One named value of the system: a double in the parameter's own units with a range, a
    default, optional named choices, a text form, an undoable setValue, listeners told of
    every change at once, and two XML forms (the compact "parameter" element of lists and
    presets, and the general persistent-object element).

    Values are plain unless called normalised: (value - minimum) / (maximum - minimum).
    The value is read by the audio thread while other threads write it, so it is held in
    a relaxed atomic. Listeners run on the thread that changed the value; one asynchronous
    change message follows for views. */
class Parameter : public ModulationTarget,
                  public ParameterTextConverter,
                  public ParameterListener,
                  public virtual XmlAble,
                  public virtual juce::ChangeListener,
                  public virtual IconSource,
                  public virtual UISource
{
public:
    explicit Parameter (const juce::String& name);
    ~Parameter() override;

    XMLABLE_CLASS ("Parameter")

    //==============================================================================
    // Value

    /** The one way the value changes. Values that are not numbers are ignored; with the
        clamp flag the value is limited to the range, and with options it is rounded to a
        whole number (halves to even). A value equal to the stored one after that does
        nothing. Then: store, valueChanged, with a history one undo step (a new transaction
        "change \"name\"" when the name is not empty), a change message, and every listener,
        first added first. notifyViews is handed on by callers and changes nothing here. */
    void setValue (VEXOHistory* history, const juce::String& transactionName, bool notifyViews, double newValue);

    /** The plain value; safe to read from any thread. */
    double getValue() const noexcept { return value.load (std::memory_order_relaxed); }

    /** setValue with minimum + (maximum - minimum) * x; x is not limited. */
    void setNormalisedValue (VEXOHistory* history, bool notifyViews, double x);
    /** 0 for a parameter whose range is empty. */
    double getNormalisedValue() const;
    /** 0 for a parameter whose range is empty. */
    double getDefaultNormalisedValue() const;

    virtual double getMinimum() const { return 0.0; }
    virtual double getMaximum() const { return 1.0; }
    virtual double getDefaultValue() const { return 0.0; }
    double getRange() const { return getMaximum() - getMinimum(); }

    /** Hook after a value is stored; keeps the modulation base value (kinds keep more). */
    virtual void valueChanged (double newValue);

    /** Normalised change per pixel of drag (forWheel false) or per wheel notch. */
    virtual double getStepSize (const juce::ModifierKeys& modifiers, bool forWheel) = 0;
    /** setValue (no history) with the normalised start value + distance * step. */
    virtual void setFromDrag (double distance, double step);

    /** setValue with the other parameter's value. */
    void copyValueFrom (Parameter& other, VEXOHistory* history);

    //==============================================================================
    // Undo

    /** Remembers the normalised value as the old side of the next undo step. */
    void storeStartValue() { startValue = getNormalisedValue(); }
    double getStartValue() const noexcept { return startValue; }

    /** Records one step from the start value to the present normalised value, unless
        nothing changed, the parameter is not undoable, or no history is given. */
    void recordParameterUndo (VEXOHistory* history, const juce::String& transactionName);

    bool isUndoable() const noexcept { return undoable; }
    void setUndoable (bool shouldBeUndoable) noexcept { undoable = shouldBeUndoable; }

    //==============================================================================
    // Options

    /** Appends a choice; the parameter owns it. */
    virtual void addOption (ParameterOption* option);
    const juce::OwnedArray<ParameterOption>& getOptions() const noexcept { return options; }
    int getNumOptions() const noexcept { return options.size(); }
    /** The first option whose value equals the value, or whose non-zero key equals the
        option key; null when none does. */
    ParameterOption* getCurrentOption() const;

    juce::uint64 getOptionKey() const noexcept { return optionKey; }
    void setOptionKey (juce::uint64 key) noexcept { optionKey = key; }

    bool isShownAsChoice() const { return showAsChoice && ! options.isEmpty(); }
    void setShowAsChoice (bool shouldShow) { showAsChoice = shouldShow; }
    bool isContinuous() const noexcept { return continuous; }

    //==============================================================================
    // Text

    /** The option name of the value, or the converter's text. */
    virtual juce::String getTextForValue();
    /** The text the controls show for the value: getTextForValue, unless a kind shows
        another (a setting that follows another shows the value in effect). Hosts and
        files keep getTextForValue. */
    virtual juce::String getDisplayText() { return getTextForValue(); }
    /** The normalised value the controls draw, in step with getDisplayText. */
    virtual double getDisplayNormalisedValue() { return getNormalisedValue(); }
    juce::String convertToText (Parameter* parameter) override;
    juce::String convertToName (Parameter* parameter) override;

    ParameterTextConverter* getTextConverter() const { return textConverter.get(); }
    ParameterTextReader* getTextReader() const { return textReader.get(); }
    void setTextReader (ParameterTextReader* reader) { textReader = reader; }

    /** The help title for the translation key, else the label, else the name. */
    juce::String getDisplayName() const;
    /** The translation key, else the name with its first character upper-cased. */
    juce::String getTranslationKey() const;
    void setTranslationKey (const juce::String& key) { translationKey = key; }

    void setHelpText (const juce::String& text) { helpText = text; }
    juce::String getHelpText() const { return helpText; }
    /** Stores the label and sends a change message. */
    void setLabel (const juce::String& text);
    juce::String getLabel() const { return label; }

    /** The current option's icon when it has one, else the parameter's own. */
    juce::String getIconName() const override;
    /** Stores the icon and sends a change message. */
    void setIconName (const juce::String& name);

    /** Renames the parameter; the name is also the prefix of its persistent element's tag. */
    void setName (const juce::String& newName) override;
    void setName (const juce::String& newName, bool notifyAlways) override;

    //==============================================================================
    // Flags

    bool isReadOnly() const noexcept { return readOnly; }
    /** Stores the flag and sends a change message. */
    void setReadOnly (bool shouldBeReadOnly);
    bool isEnabled() const noexcept { return enabled; }
    /** Stores the flag and sends a change message: the controls of a disabled parameter
        show it shaded and take no edits. */
    void setEnabled (bool shouldBeEnabled);
    bool isLocked() const noexcept { return locked; }
    void setLocked (bool shouldBeLocked) noexcept { locked = shouldBeLocked; }
    /** Whether setValue on the calling thread limits the value to the range: not while
        this thread reads the compact element. */
    bool isClamping() const noexcept;

    bool hasDisplayValue() const noexcept { return hasDisplay; }
    double getDisplayValue() const noexcept { return displayValue; }

    /** No owner is ever attached. */
    NamableObject* getOwner() const { return nullptr; }

    //==============================================================================
    // Gestures: the user holding the parameter (see ParameterGesture)

    /** The user takes hold of the parameter; the gesture listeners hear of the first hold. */
    void beginGesture();
    /** The user lets go; the listeners hear of it when the last hold ends. Nothing happens
        without a hold. */
    void endGesture();
    bool isInGesture() const noexcept { return gestureDepth > 0; }

    /** Adds a listener once. */
    void addGestureListener (ParameterGestureListener* listener);
    void removeGestureListener (ParameterGestureListener* listener);
    int getNumGestureListeners() const { return gestureListeners.size(); }
    /** Null unless 0 <= index < count. */
    ParameterGestureListener* getGestureListener (int index) const;

    //==============================================================================
    // Listeners

    /** Adds a listener once. A listener that is itself a parameter takes this parameter's
        value at once (also when it was listening already) and follows it from then on. */
    void addParameterListener (ParameterListener* listener);
    /** Removes every occurrence. */
    void removeParameterListener (ParameterListener* listener);
    int getNumParameterListeners() const { return listeners.size(); }

    /** Follows another parameter: setValue with its value. */
    void parameterChanged (Parameter* parameter, VEXOHistory* history) override;

    //==============================================================================
    // Compact XML: the "parameter" element of lists, presets and the plug-in state

    /** A new "parameter" element: "name" (name + suffix), "value" (20 significant
        digits) and the empty "modulations" child. */
    virtual std::unique_ptr<juce::XmlElement> createParameterXml (const juce::String& suffix, int mode);
    /** Appends createParameterXml as the last child of the parent. */
    virtual void writeToXml (juce::XmlElement& parent, int mode, const juce::String& suffix);
    /** Finds this parameter's element in or at `element` and takes its value (undoably
        when a history is given). A locked parameter and a missing element change nothing;
        clamping is off while the value is set, but a stored value that is not finite is
        ignored. */
    virtual void readFromXml (const juce::XmlElement& element, int mode, VEXOHistory* history, const juce::String& suffix);

    /** The element itself when it is this parameter's "parameter" element (name ignoring
        case); in a "parameters" element the child named exactly; else the first
        "parameter" child named exactly. Null when none. */
    const juce::XmlElement* findParameterXml (const juce::XmlElement& element, const juce::String& suffix) const;

    //==============================================================================
    // Persistent-object XML (<name>parameter type="parameter" id=... name=... value=...>)

    void readXml (const juce::XmlElement& element, int mode, VEXOHistory* history) override;
    void writeXml (juce::XmlElement& element, int mode) override;
    virtual void loadParameterXml (const juce::XmlElement& element, int mode, VEXOHistory* history);
    virtual void saveParameterXml (juce::XmlElement& element, int mode);

    //==============================================================================
    // Views (defined with the controls, in the toolkit)

    /** A new control for this parameter alone; the caller owns it. */
    virtual std::unique_ptr<ParameterSlider> createSlider();
    std::unique_ptr<juce::Component> createUI() override;
    /** A new settings-panel row for this parameter: its display name and a slider. The
        caller (in practice the panel) owns it. */
    std::unique_ptr<juce::PropertyComponent> createPropertyComponent();
    /** An extra editor for the parameter popup; none here. */
    virtual juce::Component* createExpandedEditor() { return nullptr; }

    /** Adds one item per option (ids base + 1 + index, the current one ticked); returns the
        next free id. */
    int addOptionItems (juce::PopupMenu& menu, int baseId);

    /** The control's context menu: options, a separator, a header with the name when the
        control edits several parameters, and the modulation section. */
    juce::PopupMenu createParameterMenu (ParameterSlider& slider);
    /** Acts on a result of createParameterMenu: modulation items, or a chosen option set on
        every parameter of the control as one undo step. 0 (dismissed) does nothing. */
    void handleParameterMenuResult (int result, ParameterSlider& slider);
    /** Shows the menu asynchronously and handles its result; the slider may be gone by then. */
    virtual void showParameterMenu (ParameterSlider* slider);

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

protected:
    /** Stores a value without any check; for kinds that keep derived values in step. */
    void storeValue (double v) noexcept { value.store (v, std::memory_order_relaxed); }

    /** The kind's choice; reading the compact element lifts it for the reading thread only. */
    bool clamp = true;
    bool hasDisplay = false;
    double displayValue = 0.0;   // plain value the control's bar is drawn from
    juce::String iconName;

private:
    void limitToOptions (double& v) const;

    std::atomic<double> value { 345236256.12325346 };   // a marker no real value equals
    // The thread reading the compact element: its setValue keeps a stored value outside
    // the range, while any other thread (a host setting the value on its audio thread
    // meanwhile) is clamped as always.
    std::atomic<juce::Thread::ThreadID> unclampedThread { nullptr };
    double startValue = 0.0;                             // normalised
    juce::uint64 optionKey = 0;
    juce::OwnedArray<ParameterOption> options;
    // Hosts set values on the audio thread while editors register controls on the message
    // thread, so the array is only touched under its lock (as JUCE's own parameters do).
    juce::Array<ParameterListener*, juce::CriticalSection> listeners;
    // Hosts wrap parameters on threads of their own; gestures run on the message thread.
    juce::Array<ParameterGestureListener*, juce::CriticalSection> gestureListeners;
    int gestureDepth = 0;   // holds open now; message thread only
    juce::WeakReference<ParameterTextConverter> textConverter;
    juce::WeakReference<ParameterTextReader> textReader;
    juce::String translationKey, helpText, label;

    bool continuous = false;
    bool showAsChoice = true;
    bool locked = false;
    bool readOnly = false;
    bool enabled = true;
    bool undoable = true;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Parameter)
    JUCE_DECLARE_NON_COPYABLE (Parameter)
};
