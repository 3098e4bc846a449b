# `cmake --install` of the native build tree into an empty prefix: exactly the scorer, the
# library (with its soname links) and the header; the installed scorer runs on the sample log; a
# C89 program compiles against the installed header and calls the installed library.
#   cmake -DBUILD=tree -DPREFIX=folder -DCC=cc -DCFLAGS="..." -DVERSION=x.y.z -DSAMPLE_SQL=...
#         -P install_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../require_vars.cmake)
require_vars(BUILD PREFIX CC VERSION SAMPLE_SQL)
string(REGEX MATCH "^[0-9]+" major "${VERSION}")

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}${err}")
endif()

file(GLOB_RECURSE installed RELATIVE ${PREFIX} LIST_DIRECTORIES false ${PREFIX}/*)
list(SORT installed)
set(expected bin/vondrel-score include/vondrel_plugin.h lib/libVondrelDXContest.so
  lib/libVondrelDXContest.so.${major} lib/libVondrelDXContest.so.${VERSION})
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()

execute_process(COMMAND ${PREFIX}/bin/vondrel-score --version OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "vondrel-score ${VERSION}\n")
  message(FATAL_ERROR "installed vondrel-score --version: exit ${rc}: ${out}")
endif()
set(db ${PREFIX}/sample.db)
execute_process(COMMAND sqlite3 -batch -bail -cmd ".read ${SAMPLE_SQL}" ${db} "SELECT 1;" OUTPUT_QUIET
  RESULT_VARIABLE rc)
execute_process(COMMAND ${PREFIX}/bin/vondrel-score ${db} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES
    "\nScore: [0-9]+\\*\\([0-9]+\\+[0-9]+\\)=[1-9][0-9]*\n[1-9][0-9]* records read, [0-9]+ duplicates, [0-9]+ QSOs outside the grid, 0 skipped\n$")
  message(FATAL_ERROR "installed vondrel-score on the sample log: exit ${rc}\n${out}${err}")
endif()

separate_arguments(cflags UNIX_COMMAND "${CFLAGS}")
set(check ${PREFIX}/install_check)
execute_process(COMMAND ${CC} -std=c89 -pedantic-errors -Wall -Wextra -Werror ${cflags} -I${PREFIX}/include
    ${CMAKE_CURRENT_LIST_DIR}/install_check.c -o ${check} -ldl
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the C program does not build against the installed header:\n${out}${err}")
endif()
execute_process(COMMAND ${check} ${PREFIX}/lib/libVondrelDXContest.so.${major}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "Vondrel DX Contest|1|mervik_contest|1|0\n")
  message(FATAL_ERROR "the C program on the installed library: exit ${rc}\n${out}${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
