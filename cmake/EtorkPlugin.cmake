# etork_add_plugin: builds an LV2 bundle and a VST3 bundle from one entry library.
#
# The plug-in's shared code links etork_core, which already holds the JUCE modules and
# re-exports their include directories and definitions, so no JUCE module is compiled
# a second time here; only JUCE's thin wrapper sources for LV2 and VST3 are added.
#
#   etork_add_plugin(<target>
#       PRODUCT_NAME <name>        bundle and plug-in name
#       PLUGIN_CODE <4 chars>
#       LV2URI <uri>
#       COMPONENT <install component>
#       LV2_CLASS <class>          e.g. lv2:DynamicsPlugin, the category LV2 browsers file it in
#       LICENSE <uri>              the licence the LV2 description names
#       LV2_UNITS <name=unit>...   units of parameters, by name (units:db is "db")
#       ENTRY <library>)            must define createPluginFilter
#
# Products land in ${CMAKE_BINARY_DIR}/<target>/LV2/<name>.lv2 and .../VST3/<name>.vst3,
# each with the shipped data inside; `cmake --install` copies them to lib/lv2 and lib/vst3
# of the prefix.
set(ETORK_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(etork_add_plugin target)
    cmake_parse_arguments(ARG "" "PRODUCT_NAME;PLUGIN_CODE;LV2URI;COMPONENT;LV2_CLASS;LICENSE;ENTRY" "LV2_UNITS" ${ARGN})

    juce_add_plugin(${target}
        PRODUCT_NAME "${ARG_PRODUCT_NAME}"
        COMPANY_NAME "Keltravo"
        VERSION "${PROJECT_VERSION}"
        PLUGIN_MANUFACTURER_CODE VEXO
        PLUGIN_CODE ${ARG_PLUGIN_CODE}
        FORMATS LV2 VST3
        VST3_CATEGORIES Fx Dynamics Distortion
        LV2URI "${ARG_LV2URI}"
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT FALSE
        NEEDS_MIDI_OUTPUT FALSE
        IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS FALSE
        COPY_PLUGIN_AFTER_BUILD FALSE)

    set_target_properties(${target} PROPERTIES
        ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/${target}"
        LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/${target}"
        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/${target}")

    # Each format's wrapper is JUCE's, compiled inside an entry of our own that mends what
    # hosts meet (plugin/WrapperLayer.h); JUCE's own copies of those sources stay out.
    set(plugin_dir "${ETORK_CMAKE_DIR}/../plugin")
    target_sources(${target}_LV2 PRIVATE ${plugin_dir}/Lv2Entry.cpp)
    target_sources(${target}_VST3 PRIVATE ${plugin_dir}/Vst3Entry.cpp)
    # Host calls are refused, and the plug-in's threads stopped, before the library's static
    # objects are destroyed (plugin/WrapperRuntime.h).
    foreach(format LV2 VST3)
        target_link_libraries(${target}_${format} PRIVATE jucebend_exit_hook)
    endforeach()
    get_target_property(juce_client_dir juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set_source_files_properties(
        ${juce_client_dir}/juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp
        ${juce_client_dir}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp
        TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY TRUE)

    # Debian's patched LV2 client names the plug-in by its product name unless the URI
    # is given on the command line; the generated header alone comes too late.
    target_compile_definitions(${target} PUBLIC
        JucePlugin_LV2URI="${ARG_LV2URI}"
        JUCE_VST3_CAN_REPLACE_VST2=0)
    target_link_libraries(${target} PRIVATE ${ARG_ENTRY} etork_core)
    # JUCE's plug-in client sources, and its program that writes the LV2 description.
    etork_juce_sources_unwarned(${target})

    if(ETORK_SANITIZE)
        # clang links the sanitizer runtime into executables only: the host provides it,
        # so the bundles must link with its symbols undefined (JUCE adds --no-undefined).
        foreach(format LV2 VST3)
            target_link_options(${target}_${format} PRIVATE "-Wl,-z,undefs")
        endforeach()
        # JUCE's LV2 client reads a host's 4-byte-aligned atom events as 8-byte-aligned
        # structures (jalv's buffers): a JUCE matter, left out of the alignment check.
        target_compile_options(${target}_LV2 PRIVATE -fno-sanitize=alignment ${ETORK_UBSAN_IGNORELIST})
    endif()

    set(products "${CMAKE_BINARY_DIR}/${target}")
    # The shipped data: "resources" beside the LV2 bundle's shared object, and the VST3
    # bundle's Contents/Resources.
    etork_ship_data(${target}_lv2_data "${products}/LV2/${ARG_PRODUCT_NAME}.lv2/resources" ${target}_LV2)
    etork_ship_data(${target}_vst3_data "${products}/VST3/${ARG_PRODUCT_NAME}.vst3/Contents/Resources" ${target}_VST3)

    install(DIRECTORY "${products}/LV2/${ARG_PRODUCT_NAME}.lv2"
        DESTINATION lib/lv2 COMPONENT ${ARG_COMPONENT} USE_SOURCE_PERMISSIONS)
    install(DIRECTORY "${products}/VST3/${ARG_PRODUCT_NAME}.vst3"
        DESTINATION lib/vst3 COMPONENT ${ARG_COMPONENT} USE_SOURCE_PERMISSIONS)

    # After JUCE's helper has written the LV2 description (a POST_BUILD step added above):
    # JUCE writes scale-point values normalised, hosts read them in the parameter's range.
    # Then the category, the licence and the units, which JUCE does not write.
    add_custom_command(TARGET ${target}_LV2 POST_BUILD
        COMMAND bash "${ETORK_CMAKE_DIR}/lv2-scale-points.sh" "$<TARGET_FILE_DIR:${target}_LV2>/dsp.ttl"
        COMMAND bash "${ETORK_CMAKE_DIR}/lv2-description.sh" "$<TARGET_FILE_DIR:${target}_LV2>/dsp.ttl"
                "${ARG_LV2_CLASS}" "${ARG_LICENSE}" ${ARG_LV2_UNITS}
        VERBATIM)
endfunction()
