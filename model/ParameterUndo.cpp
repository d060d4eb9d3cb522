/*
 * Two undo actions that keep only a weak reference to their parameter, so perform and undo return
 * false once it is deleted instead of touching it. The gesture item sets normalised values and
 * skips its first perform, because the value is already in place when it is recorded; the read
 * item sets plain values on every perform, the first included.
 */
#include "model/ParameterUndo.h"

#include "model/Parameter.h"

ParameterChangeHistoryItem::ParameterChangeHistoryItem (Parameter& p, double newNormalised)
    : oldValue (p.getStartValue()), newValue (newNormalised), parameter (&p)
{
}

bool ParameterChangeHistoryItem::perform()
{
    if (firstPerform)
    {
        firstPerform = false;
        return true;
    }
    auto* p = parameter.get();
    if (p == nullptr)
        return false;
    p->setNormalisedValue (nullptr, true, newValue);
    return true;
}

bool ParameterChangeHistoryItem::undo()
{
    auto* p = parameter.get();
    if (p == nullptr)
        return false;
    p->setNormalisedValue (nullptr, true, oldValue);
    return true;
}

UndoableParameterChange::UndoableParameterChange (Parameter& p, double newPlain)
    : oldValue (p.getValue()), newValue (newPlain), parameter (&p)
{
}

bool UndoableParameterChange::perform()
{
    auto* p = parameter.get();
    if (p == nullptr)
        return false;
    p->setValue (nullptr, {}, true, newValue);
    return true;
}

bool UndoableParameterChange::undo()
{
    auto* p = parameter.get();
    if (p == nullptr)
        return false;
    p->setValue (nullptr, {}, true, oldValue);
    return true;
}
