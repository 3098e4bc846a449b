# Scores a sample log with vondrel-score and compares its output byte for byte with the expected
# output kept in tests/data/, so that a change in any count shows at once.
#   cmake -DSCORE=vondrel-score [-DRUNNER=tools/wine-run] -DLOG=examples/sample-log.sql|.adi
#         -DEXPECTED=tests/data/sample-log.sql.score.txt [-DFORMAT=--json] [-DSTATUS=0] -DWORK=folder
#         -P golden_score.cmake
# A .sql log is loaded into a SQLite file first. STATUS is the exit status expected (2: scored,
# with records skipped). After a change that is meant to move the figures, write the new output
# over the expected file (the failure message shows the command) and review the difference like code.
include(${CMAKE_CURRENT_LIST_DIR}/require_vars.cmake)
require_vars(SCORE LOG EXPECTED WORK)

get_filename_component(name ${EXPECTED} NAME)
string(RANDOM LENGTH 8 tag)
set(db ${WORK}/golden-${tag}.db)
set(got ${WORK}/golden-${tag}-${name})
file(MAKE_DIRECTORY ${WORK})
if(NOT DEFINED STATUS OR STATUS STREQUAL "")
  set(STATUS 0)
endif()
if(LOG MATCHES "\\.sql$")
  execute_process(COMMAND sqlite3 -batch -bail ${db} ".read ${LOG}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot build ${db} from ${LOG}")
  endif()
  set(input ${db})
else()
  set(input ${LOG})
endif()
set(runner)
if(RUNNER)
  set(runner bash ${RUNNER})
endif()
execute_process(COMMAND ${runner} ${SCORE} ${input} ${FORMAT} OUTPUT_FILE ${got} ERROR_VARIABLE err RESULT_VARIABLE rc)
file(REMOVE ${db})
if(NOT rc EQUAL STATUS)
  file(REMOVE ${got})
  message(FATAL_ERROR "vondrel-score ${LOG} ${FORMAT}: exit ${rc}, expected ${STATUS}: ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${got} ${EXPECTED} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  execute_process(COMMAND diff -u ${EXPECTED} ${got} OUTPUT_VARIABLE difference)
  message(FATAL_ERROR "vondrel-score ${FORMAT} differs from ${EXPECTED}:\n${difference}"
    "to accept: vondrel-score ${LOG} ${FORMAT} > ${EXPECTED} (a .sql log loaded into a SQLite file first)")
endif()
file(REMOVE ${got})
