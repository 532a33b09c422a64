# murlo_core: every line of product code plus the JUCE modules, compiled once.
# The plug-in module, the tests, the tools and the benchmarks all link this one library.

find_package(PkgConfig REQUIRED)
# Debian's JUCE ships without its bundled codecs and image libraries: use the system ones.
pkg_check_modules(MURLO_SYSTEM_LIBS REQUIRED IMPORTED_TARGET
    flac vorbis vorbisfile vorbisenc ogg libpng libjpeg zlib freetype2 fontconfig)

file(GLOB_RECURSE MURLO_CORE_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/processor/*.cpp"
    "${CMAKE_SOURCE_DIR}/engine/*.cpp"
    "${CMAKE_SOURCE_DIR}/toolkit/*.cpp"
    "${CMAKE_SOURCE_DIR}/editor/*.cpp"
    "${CMAKE_SOURCE_DIR}/clap/wrapper/*.cpp")

add_library(murlo_core STATIC ${MURLO_CORE_SOURCES})

target_include_directories(murlo_core PUBLIC "${CMAKE_SOURCE_DIR}")

set(MURLO_JUCE_MODULES
    juce::juce_audio_basics
    juce::juce_audio_formats
    juce::juce_audio_processors
    juce::juce_core
    juce::juce_cryptography
    juce::juce_data_structures
    juce::juce_dsp
    juce::juce_events
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra
    juce::juce_opengl)

set(MURLO_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_XRANDR=1
    JUCE_USE_XINERAMA=1
    JUCE_INCLUDE_FLAC_CODE=0
    JUCE_INCLUDE_OGGVORBIS_CODE=0
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STANDALONE_APPLICATION=0
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    JucePlugin_Name="Murlo"
    JucePlugin_Manufacturer="Korvex"
    JucePlugin_VersionString="1.2.2")

# JUCE modules are INTERFACE targets that add their sources to whoever links them:
# link them privately here so they are compiled once, and hand the include paths and
# definitions on to the consumers by hand.
target_link_libraries(murlo_core
    PRIVATE
        ${MURLO_JUCE_MODULES}
        juce::juce_recommended_config_flags
    PUBLIC
        PkgConfig::MURLO_SYSTEM_LIBS
        murlo_resources
        ${CMAKE_DL_LIBS}
        GL
        rt
        pthread)

target_compile_definitions(murlo_core PUBLIC ${MURLO_JUCE_DEFINITIONS} JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1)
# JUCE refuses to link debug and release compile units together: every consumer must see the
# same choice as the module sources compiled here.
target_compile_definitions(murlo_core PUBLIC $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1 _NDEBUG=1>)
foreach(module IN LISTS MURLO_JUCE_MODULES)
    string(REPLACE "juce::" "" module_name "${module}")
    target_compile_definitions(murlo_core PUBLIC JUCE_MODULE_AVAILABLE_${module_name}=1)
endforeach()
target_include_directories(murlo_core SYSTEM PUBLIC "${JUCE_MODULES_DIR}")
target_include_directories(murlo_core SYSTEM PUBLIC /usr/include/freetype2)

# Our own code builds without warnings; JUCE's module sources are compiled with JUCE's flags.
set(MURLO_WARNING_FLAGS -Wall -Wextra -Wno-unused-parameter)
set_source_files_properties(${MURLO_CORE_SOURCES} PROPERTIES COMPILE_OPTIONS "${MURLO_WARNING_FLAGS}")

include(PrecompiledJuce)
murlo_skip_precompiled_headers_for_juce_sources()
# Asks JUCE's module header for its X11 declarations, which the precompiled header lacks.
set_source_files_properties("${CMAKE_SOURCE_DIR}/clap/wrapper/X11ErrorTrap.cpp" PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
murlo_precompile_juce(murlo_core)

function(murlo_warnings target)
    target_compile_options(${target} PRIVATE ${MURLO_WARNING_FLAGS})
endfunction()

# JUCE's FLAC reader scales decoded samples by shifting negative ints left. C++20 defines that
# as two's-complement arithmetic, which is what every compiler we use does; C++17 calls it
# undefined, so UBSan stops on the first negative FLAC sample. Exempt that one check in that
# one JUCE module; our own code and every other check stay strict.
if(MURLO_FUZZ OR MURLO_SANITIZE MATCHES "undefined")
    set_property(SOURCE "${JUCE_MODULES_DIR}/juce_audio_formats/juce_audio_formats.cpp"
                 APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=shift-base)
endif()
