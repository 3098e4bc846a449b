option(VDX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
add_library(vdx_sanitizers INTERFACE)
if(VDX_SANITIZE AND NOT WIN32)
  target_compile_options(vdx_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(vdx_sanitizers INTERFACE -fsanitize=address,undefined)
endif()

# Fuzz build (clang): every object carries libFuzzer's coverage hooks; the targets link the fuzzer.
option(VDX_FUZZ "Build the libFuzzer targets only (needs clang)" OFF)
if(VDX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VDX_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  target_compile_options(vdx_sanitizers INTERFACE -fsanitize=fuzzer-no-link)
endif()
