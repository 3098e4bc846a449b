# The one version of everything this project builds comes from project(... VERSION) in the top
# CMakeLists.txt. Code includes "vondrel_version.h" (target vdx_version); every Win32 binary we
# ship gets a VERSIONINFO resource and the same image version through vdx_version_resource().
set(VDX_PRODUCT_NAME "Vondrel DX Contest")
set(VDX_COPYRIGHT "Copyright (c) 2026 Vondrel DX Contest developers")

set(VDX_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vondrel_version.h.in ${VDX_GENERATED_DIR}/vondrel_version.h @ONLY)
add_library(vdx_version INTERFACE)
target_include_directories(vdx_version INTERFACE ${VDX_GENERATED_DIR})

set(VDX_VERSION_RC_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/version.rc.in)

# vdx_version_resource(TARGET FILENAME DESCRIPTION): the version resource of a Win32 binary.
function(vdx_version_resource target filename description)
  if(NOT WIN32)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set(VDX_RC_FILETYPE VFT_DLL)
  else()
    set(VDX_RC_FILETYPE VFT_APP)
  endif()
  set(VDX_RC_FILENAME ${filename})
  get_filename_component(VDX_RC_INTERNAL_NAME ${filename} NAME_WE)
  set(VDX_RC_DESCRIPTION ${description})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.version.rc)
  configure_file(${VDX_VERSION_RC_TEMPLATE} ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # The PE header's image version (major.minor). Not through the VERSION property, which for an
  # executable also renames the file after the version (with a symbolic link) when cross
  # building; CMake's link rule writes its own image version from that property, so this one
  # goes with the libraries, after it on the command line, where the linker takes the last.
  target_link_libraries(${target} PRIVATE
    -Wl,--major-image-version,${PROJECT_VERSION_MAJOR},--minor-image-version,${PROJECT_VERSION_MINOR})
endfunction()
