# Warnings for C and C++ sources only: resource scripts of the same targets go to windres.
add_library(vdx_warnings INTERFACE)
target_compile_options(vdx_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:C,CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion>
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual>)
# CI builds with warnings as errors (tools/test sets it); by hand a warning stays a warning.
option(VDX_WERROR "Treat compiler warnings as errors" OFF)
if(VDX_WERROR)
  target_compile_options(vdx_warnings INTERFACE $<$<COMPILE_LANGUAGE:C,CXX>:-Werror>)
endif()
