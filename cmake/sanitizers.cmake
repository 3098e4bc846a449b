option(VONDREL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
add_library(vdx_sanitizers INTERFACE)
if(VONDREL_SANITIZE AND NOT WIN32)
  target_compile_options(vdx_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(vdx_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
