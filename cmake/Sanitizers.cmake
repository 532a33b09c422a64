# MURLO_SANITIZE=address,undefined or MURLO_SANITIZE=thread builds everything instrumented.
set(MURLO_SANITIZE "" CACHE STRING "Comma separated sanitizers (address,undefined or thread)")
if(MURLO_SANITIZE)
    add_compile_options(-fsanitize=${MURLO_SANITIZE} -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=${MURLO_SANITIZE})
endif()
