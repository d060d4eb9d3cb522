#pragma once

// Everything in this folder reaches into what JUCE keeps private or internal: members named
// through Expose, renames around the plug-in wrappers' sources, the wrappers' own classes,
// JUCE's events module compiled here with our access to its timer thread, its GUI basics
// module compiled here with our access to its windows' repaint timers, the table of X11
// functions and the reader of the X connection, and the link's hook before static objects
// are destroyed. None of it is part
// of JUCE's interface, so each was written for, and checked against, one version of JUCE.
// Every file of this folder includes this one first: another JUCE stops the build here, and
// each bend in this folder must be checked against it before the version below is changed.
#include <juce_core/juce_core.h>

#if JUCE_MAJOR_VERSION != 7 || JUCE_MINOR_VERSION != 0 || JUCE_BUILDNUMBER != 5
 #error "jucebend/ reaches into JUCE 7.0.5's internals and this is another JUCE: check every bend in jucebend/ (docs/host-calls.md lists them) against it, then change the version in jucebend/JuceVersion.h"
#endif
