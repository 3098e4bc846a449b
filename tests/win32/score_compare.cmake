# vondrel-score.exe under Wine against the native vondrel-score on the sample log: the same bytes
# on stdout (text and --json), and the same status and message for a file that is not there.
#   cmake -DEXE=vondrel-score.exe -DNATIVE=vondrel-score -DWINE_RUN=tools/wine-run
#         -DSAMPLE_SQL=examples/sample-log.sql -DWORK=folder -DVERSION=x.y.z -P score_compare.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../require_vars.cmake)
require_vars(EXE NATIVE WINE_RUN SAMPLE_SQL WORK VERSION)
if(NOT EXISTS ${NATIVE})
  message(FATAL_ERROR "no native scorer at ${NATIVE}: build the native tree first (tools/test does)")
endif()

string(RANDOM LENGTH 8 tag)
set(DB ${WORK}/score-compare-${tag}.db)
execute_process(COMMAND sqlite3 -batch -bail -cmd ".read ${SAMPLE_SQL}" ${DB} "SELECT 1;"
  OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot build ${DB} from ${SAMPLE_SQL}")
endif()
function(fail text)
  file(REMOVE ${DB})
  message(FATAL_ERROR "${text}")
endfunction()

# compare(ARGS...): both scorers with these arguments; stdout, stderr and status must agree.
function(compare)
  execute_process(COMMAND ${NATIVE} ${ARGN} OUTPUT_VARIABLE native_out ERROR_VARIABLE native_err
    RESULT_VARIABLE native_rc)
  execute_process(COMMAND bash ${WINE_RUN} ${EXE} ${ARGN} OUTPUT_VARIABLE wine_out ERROR_VARIABLE wine_err
    RESULT_VARIABLE wine_rc)
  if(NOT native_out STREQUAL wine_out OR NOT native_err STREQUAL wine_err OR NOT native_rc EQUAL wine_rc)
    fail("vondrel-score ${ARGN}\n--- native (exit ${native_rc}):\n${native_out}${native_err}--- Wine (exit ${wine_rc}):\n${wine_out}${wine_err}")
  endif()
  set(out "${wine_out}" PARENT_SCOPE)
  set(rc "${wine_rc}" PARENT_SCOPE)
endfunction()

compare(${DB})
if(NOT rc EQUAL 0 OR NOT out MATCHES
    "^Band +QSOs +Points +UR Oblast +DXCC\n(.*\n)?Score: [0-9]+\\*\\([0-9]+\\+[0-9]+\\)=[0-9]+\n[0-9]+ records read, [^\n]*\n$")
  fail("vondrel-score on the sample log: exit ${rc}\n${out}")
endif()
compare(${DB} --json)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^{\"rows\": \\[.*\"score\": [1-9][0-9]*, \"records\": [1-9][0-9]*, .*}\n$")
  fail("vondrel-score --json on the sample log: exit ${rc}\n${out}")
endif()
# The ADIF sample, with its countries from Debian's cty.dat and its skipped records (status 2).
get_filename_component(examples ${SAMPLE_SQL} DIRECTORY)
compare(${examples}/sample-log.adi)
if(NOT rc EQUAL 2 OR NOT out MATCHES "\nScore: [0-9]+\\*\\([0-9]+\\+[0-9]+\\)=[1-9][0-9]*\n[0-9]+ records read, [0-9]+ duplicates, [0-9]+ QSOs outside the grid, 3 skipped\n$")
  fail("vondrel-score on the ADIF sample log: exit ${rc}\n${out}")
endif()
compare(${examples}/sample-log.adi --json)
compare(${DB}.missing)
if(NOT rc EQUAL 1)
  fail("vondrel-score on a missing file: exit ${rc}")
endif()
compare(--version)
if(NOT out STREQUAL "vondrel-score ${VERSION}\n")
  fail("vondrel-score --version: ${out}")
endif()
file(REMOVE ${DB})
