# Scores the sample log with vondrel-score and compares its output byte for byte with the expected
# output kept in tests/data/, so that a change in any count shows at once.
#   cmake -DSCORE=vondrel-score [-DRUNNER=tools/wine-run] -DSAMPLE_SQL=examples/sample-log.sql
#         -DEXPECTED=tests/data/sample-log.score.txt [-DFORMAT=--json] -DWORK=folder -P golden_score.cmake
# After a change that is meant to move the figures, write the new output over the expected file
# (the failure message shows the command) and review the difference like code.
foreach(v SCORE SAMPLE_SQL EXPECTED WORK)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} is not set")
  endif()
endforeach()

get_filename_component(name ${EXPECTED} NAME)
string(RANDOM LENGTH 8 tag)
set(db ${WORK}/golden-${tag}.db)
set(got ${WORK}/golden-${tag}-${name})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND sqlite3 -batch -bail ${db} ".read ${SAMPLE_SQL}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot build ${db} from ${SAMPLE_SQL}")
endif()
set(runner)
if(RUNNER)
  set(runner bash ${RUNNER})
endif()
execute_process(COMMAND ${runner} ${SCORE} ${db} ${FORMAT} OUTPUT_FILE ${got} ERROR_VARIABLE err RESULT_VARIABLE rc)
file(REMOVE ${db})
if(NOT rc EQUAL 0)
  file(REMOVE ${got})
  message(FATAL_ERROR "vondrel-score failed (exit ${rc}): ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${got} ${EXPECTED} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  execute_process(COMMAND diff -u ${EXPECTED} ${got} OUTPUT_VARIABLE difference)
  message(FATAL_ERROR "vondrel-score ${FORMAT} differs from ${EXPECTED}:\n${difference}"
    "to accept: vondrel-score SAMPLE.db ${FORMAT} > ${EXPECTED}")
endif()
file(REMOVE ${got})
