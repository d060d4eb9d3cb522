# The build's part in bending JUCE (jucebend/JuceVersion.h lists the bends).
set(JUCEBEND_DIR "${CMAKE_CURRENT_LIST_DIR}")

# jucebend_compile_juce_modules(<target>): <target>, which links JUCE's events and GUI basics
# modules, compiles them as jucebend/JuceEvents.cpp and jucebend/JuceGuiBasics.cpp (JUCE's
# source followed by our access to its timer thread, message manager and windows) instead of
# JUCE's own juce_events.cpp and juce_gui_basics.cpp. A JUCE module source must come first in
# its file: none of them takes a precompiled header. Call it in the target's directory.
function(jucebend_compile_juce_modules target)
    foreach(module juce_events juce_gui_basics)
        set_source_files_properties("${JUCE_MODULES_DIR}/${module}/${module}.cpp"
            TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY TRUE)
    endforeach()
    set(sources "${JUCEBEND_DIR}/JuceEvents.cpp" "${JUCEBEND_DIR}/JuceGuiBasics.cpp")
    target_sources(${target} PRIVATE ${sources})
    set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# jucebend_exit_hook: for a shared library that JUCE runs in (the plug-in bundles). Every
# registration of a static object for destruction at exit (or unload) passes through
# jucebend/AtExit.cpp, which has the library's jucebend::beforeStaticObjectsGo() run before
# each such object is destroyed: the library must define it.
add_library(jucebend_exit_hook INTERFACE)
target_sources(jucebend_exit_hook INTERFACE "${JUCEBEND_DIR}/AtExit.cpp")
target_link_options(jucebend_exit_hook INTERFACE "-Wl,--wrap=__cxa_atexit")
