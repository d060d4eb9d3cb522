/*
 * On destruction, unregisters from every still-living parameter this listener was registered with.
 */
#include "model/ParameterListener.h"

#include "model/Parameter.h"

ParameterListener::~ParameterListener()
{
    // Copy: removeParameterListener edits the array.
    const auto places = registeredWith;
    for (auto& ref : places)
        if (auto* p = ref.get())
            p->removeParameterListener (this);
}
