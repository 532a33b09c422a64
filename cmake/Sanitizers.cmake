# MURLO_SANITIZE=address,undefined or MURLO_SANITIZE=thread builds everything instrumented.
set(MURLO_SANITIZE "" CACHE STRING "Comma separated sanitizers (address,undefined or thread)")
if(MURLO_SANITIZE)
    # Line tables (-g1) are all a sanitizer report needs, at a fraction of full debug info's cost.
    add_compile_options(-fsanitize=${MURLO_SANITIZE} -fno-omit-frame-pointer -g1)
    add_link_options(-fsanitize=${MURLO_SANITIZE})
    # Undefined behaviour must fail the test that hits it, not scroll past in the log.
    if(MURLO_SANITIZE MATCHES "undefined")
        add_compile_options(-fno-sanitize-recover=undefined)
    endif()
endif()

# MURLO_FUZZ=ON (clang only) builds the libFuzzer targets of tests/fuzz. Every library the
# targets link, murlo_core with the JUCE modules included, carries the coverage hooks and
# ASan+UBSan, so the fuzzer sees the branches of the parsers it drives.
option(MURLO_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(MURLO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "MURLO_FUZZ needs clang: configure with CC=clang CXX=clang++")
    endif()
    if(MURLO_SANITIZE)
        message(FATAL_ERROR "MURLO_FUZZ brings its own sanitizers; leave MURLO_SANITIZE empty")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                        -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
endif()
