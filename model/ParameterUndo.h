#pragma once

#include <juce_data_structures/juce_data_structures.h>

class Parameter;

/** The undo step of a control gesture, in normalised values. The value is already in
    place when the step is recorded, so the first perform (the one UndoManager makes at
    once) does nothing. */
class ParameterChangeHistoryItem : public juce::UndoableAction
{
public:
    /** The old side is the parameter's start value. */
    ParameterChangeHistoryItem (Parameter& parameter, double newNormalisedValue);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 10; }

    double getOldValue() const noexcept { return oldValue; }
    double getNewValue() const noexcept { return newValue; }

private:
    double oldValue, newValue;
    juce::WeakReference<Parameter> parameter;
    bool firstPerform = true;
};

/** The undo step of a value read from a stored element, in plain values. */
class UndoableParameterChange : public juce::UndoableAction
{
public:
    /** The old side is the parameter's present value. */
    UndoableParameterChange (Parameter& parameter, double newPlainValue);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 10; }

private:
    double oldValue, newValue;
    juce::WeakReference<Parameter> parameter;
};
