# For scripts run with cmake -P: stops with "NAME is not set" at the first of the named
# variables that the command line (-DNAME=value) left out.
#   include(${CMAKE_CURRENT_LIST_DIR}/require_vars.cmake)
#   require_vars(HOST WORK)
function(require_vars)
  foreach(v IN LISTS ARGN)
    if(NOT DEFINED ${v})
      message(FATAL_ERROR "${v} is not set")
    endif()
  endforeach()
endfunction()
