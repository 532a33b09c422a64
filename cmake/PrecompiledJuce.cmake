# Every one of our files includes JUCE's large module headers; parsing them once per target
# instead of once per file is what keeps a cold build (CI on a fresh machine) short.
#
# JUCE's own module sources must not see the precompiled header: they define switches such as
# JUCE_CORE_INCLUDE_NATIVE_HEADERS before including their module, so they are left out.

set(MURLO_PRECOMPILED_HEADERS
    <juce_audio_processors/juce_audio_processors.h>
    <juce_audio_formats/juce_audio_formats.h>
    <juce_dsp/juce_dsp.h>)

function(murlo_skip_precompiled_headers_for_juce_sources)
    foreach(module IN LISTS MURLO_JUCE_MODULES)
        get_target_property(sources ${module} INTERFACE_SOURCES)
        if(sources)
            set_source_files_properties(${sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()

function(murlo_precompile_juce target)
    target_precompile_headers(${target} PRIVATE ${MURLO_PRECOMPILED_HEADERS} ${ARGN})
endfunction()
