# The build's part in bending JUCE (jucebend/JuceVersion.h lists the bends).
set(JUCEBEND_DIR "${CMAKE_CURRENT_LIST_DIR}")

# jucebend_compile_juce_events(<target>): <target>, which links JUCE's events module, compiles
# it as jucebend/JuceEvents.cpp (JUCE's source followed by our access to its timer thread and
# message manager) instead of JUCE's own juce_events.cpp. Call it in the target's directory.
function(jucebend_compile_juce_events target)
    set_source_files_properties("${JUCE_MODULES_DIR}/juce_events/juce_events.cpp"
        TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY TRUE)
    target_sources(${target} PRIVATE "${JUCEBEND_DIR}/JuceEvents.cpp")
endfunction()

# jucebend_exit_hook: for a shared library that JUCE runs in (the plug-in bundles). Every
# registration of a static object for destruction at exit (or unload) passes through
# jucebend/AtExit.cpp, which has the library's jucebend::beforeStaticObjectsGo() run before
# each such object is destroyed: the library must define it.
add_library(jucebend_exit_hook INTERFACE)
target_sources(jucebend_exit_hook INTERFACE "${JUCEBEND_DIR}/AtExit.cpp")
target_link_options(jucebend_exit_hook INTERFACE "-Wl,--wrap=__cxa_atexit")
