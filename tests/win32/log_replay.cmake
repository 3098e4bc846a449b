# A log file through the plug-in DLL under Wine, against the native vondrel-score on the same
# file: vondrel-host replays the ADIF sample, its Cabrillo form, and the DLL re-scores the sample
# imported into a SQLite table; each time the statistics window shows the scorer's score line.
#   cmake -DHOST=vondrel-host.exe -DNATIVE=vondrel-score -DWINE_RUN=tools/wine-run
#         -DSAMPLE_ADI=examples/sample-log.adi -DWORK=folder -P log_replay.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../require_vars.cmake)
require_vars(HOST NATIVE WINE_RUN SAMPLE_ADI WORK)
if(NOT EXISTS ${NATIVE})
  message(FATAL_ERROR "no native scorer at ${NATIVE}: build the native tree first (tools/test does)")
endif()

string(RANDOM LENGTH 8 tag)
set(base ${WORK}/log-replay-${tag})
file(MAKE_DIRECTORY ${WORK})
function(fail text)
  file(REMOVE ${base}.log ${base}.db)
  message(FATAL_ERROR "${text}")
endfunction()

# The native scorer's score line for the file, and its Cabrillo form.
execute_process(COMMAND ${NATIVE} ${SAMPLE_ADI} --cabrillo ${base}.log OUTPUT_VARIABLE out ERROR_VARIABLE err
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 2 OR NOT out MATCHES "\n(Score: [0-9]+\\*\\([0-9]+\\+[0-9]+\\)=[1-9][0-9]*)\n")
  fail("vondrel-score ${SAMPLE_ADI}: exit ${rc}\n${out}${err}")
endif()
set(score "${CMAKE_MATCH_1}")
execute_process(COMMAND ${NATIVE} ${SAMPLE_ADI} --json OUTPUT_VARIABLE json ERROR_QUIET)
string(REGEX MATCH "\"records\": ([0-9]+), \"duplicates\": ([0-9]+)" counts "${json}")
set(dupes ${CMAKE_MATCH_2})

# host(<regex the output must match> ARGS...)
function(host expected)
  execute_process(COMMAND bash ${WINE_RUN} ${HOST} ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  string(REPLACE "\r" "" out "${out}")
  if(NOT rc EQUAL 0 OR NOT out MATCHES "${expected}")
    fail("vondrel-host ${ARGN}\nexit ${rc}\n--- got:\n${out}--- expected to match:\n${expected}\n--- stderr:\n${err}")
  endif()
endfunction()

string(REGEX REPLACE "([][()*+.^$?|\\\\])" "\\\\\\1" score_re "${score}")
# The ADIF file, _GetScore then _AddQSO per QSO: the same score, the same duplicates.
host("^run: [^\n]*\nreplay [^\n]*: qsos=[0-9]+ scored=[0-9]+ dupes=${dupes} zero=0 points=[0-9]+ mismatches=0 skipped=3\nshow: ${score_re}\n$"
  replay ${SAMPLE_ADI})
# Its Cabrillo form, written by the scorer: nothing to skip, the same score.
host("replay [^\n]*: qsos=[0-9]+ scored=[0-9]+ dupes=${dupes} zero=0 points=[0-9]+ mismatches=0 skipped=0\nshow: ${score_re}\n$"
  replay ${base}.log)
# Imported into the host's table, re-scored by the window's first show.
execute_process(COMMAND ${NATIVE} import ${SAMPLE_ADI} ${base}.db --table Imported OUTPUT_QUIET ERROR_QUIET
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 2)
  fail("vondrel-score import: exit ${rc}")
endif()
host("^run: [^\n]*\nshow: ${score_re}\n$" --db ${base}.db --table Imported --own-prefix UR --own-continent EU run show)
# Texts the host's record cannot hold as they are: a received exchange of 300 characters, whose
# oblast at the end the record cuts off, and one with a NUL byte, skipped by both.
string(REPEAT "x" 292 filler)
execute_process(COMMAND bash -c "printf '%s' '<CALL:6>UT0ZZZ<BAND:3>20m<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:4>UR05<EOR>'\
'<CALL:5>UX1AA<BAND:3>20m<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:297>${filler} UR07<EOR>'\
'<CALL:5>UX2AA<BAND:3>20m<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:7>X'; printf '\\0'; printf ' UR09<EOR>'"
  OUTPUT_FILE ${base}.texts.adi RESULT_VARIABLE rc)
execute_process(COMMAND ${NATIVE} ${base}.texts.adi --own-prefix UR --own-continent EU OUTPUT_VARIABLE out
  ERROR_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 2 OR NOT out MATCHES "\n(Score: 2\\*\\(1\\+1\\)=4)\n")
  fail("vondrel-score on long and NUL texts: exit ${rc}\n${out}")
endif()
string(REGEX REPLACE "([][()*+.^$?|\\\\])" "\\\\\\1" texts_re "${CMAKE_MATCH_1}")
host("skipped=1\nshow: ${texts_re}\n$" --own-prefix UR --own-continent EU replay ${base}.texts.adi)
file(REMOVE ${base}.texts.adi)
# A file that is no log: one line on stderr, status 1.
execute_process(COMMAND bash ${WINE_RUN} ${HOST} replay ${base}.db OUTPUT_VARIABLE out ERROR_VARIABLE err
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 1 OR NOT err MATCHES "not an ADIF or Cabrillo log")
  fail("vondrel-host replay of a database: exit ${rc}, stderr \"${err}\"")
endif()
file(REMOVE ${base}.log ${base}.db)
