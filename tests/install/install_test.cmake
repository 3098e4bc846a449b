# `cmake --install` of the native build tree into an empty prefix: exactly the scorer with its
# data files, the library (with its soname links) and the header; the installed scorer finds its
# cty.dat and domestic multiplier list by default and runs on the sample log; a C89 program
# compiles against the installed header and calls the installed library.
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
  lib/libVondrelDXContest.so.${major} lib/libVondrelDXContest.so.${VERSION}
  share/vondrel-dx-contest/cty.dat share/vondrel-dx-contest/cty.dat.txt share/vondrel-dx-contest/Plugins/Vondrel.DOM)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()

# The installed cty.dat, not Debian's, with the date of Debian's file.
file(TIMESTAMP /usr/share/hamradio-files/cty.dat date "%Y-%m-%d" UTC)
execute_process(COMMAND ${PREFIX}/bin/vondrel-score --version OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL
    "vondrel-score ${VERSION}\ncty.dat: ${PREFIX}/share/vondrel-dx-contest/cty.dat (file of ${date})\n")
  message(FATAL_ERROR "installed vondrel-score --version: exit ${rc}: ${out}")
endif()
# The installed list of oblast codes: a code it lacks is warned about (without a list, none is).
set(adi ${PREFIX}/oblast.adi)
file(WRITE ${adi} "<CALL:5>UT1AB <BAND:3>20m <MODE:2>CW <SRX_STRING:4>UR99 <EOR>\n")
execute_process(COMMAND ${PREFIX}/bin/vondrel-score ${adi} --own-call UT0ZZ OUTPUT_QUIET ERROR_VARIABLE err
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT err MATCHES "warning: 1 oblast code the domestic list does not hold")
  message(FATAL_ERROR "installed vondrel-score on UR99, with the installed list: exit ${rc}\n${err}")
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
