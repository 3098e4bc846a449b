# Drives vondrel-host over the sample log like a logger and compares its lines with what the log
# itself says: the points and dupes of a replay are computed here from the table with SQL.
#   cmake -DHOST=vondrel-host.exe -DWINE_RUN=tools/wine-run -DSAMPLE_SQL=examples/sample-log.sql
#         -DWORK=folder -DVERSION=x.y.z -P host_session.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../require_vars.cmake)
require_vars(HOST WINE_RUN SAMPLE_SQL WORK VERSION)

# The sample log, plus an empty table of the same shape to re-score before a replay, in a file
# of this run alone.
string(RANDOM LENGTH 8 tag)
set(DB ${WORK}/host-session-${tag}.db)
execute_process(COMMAND sqlite3 -batch -bail -cmd ".read ${SAMPLE_SQL}" ${DB}
  "CREATE TABLE Empty AS SELECT * FROM Log WHERE 0;" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot build ${DB} from ${SAMPLE_SQL}")
endif()
function(fail text)
  file(REMOVE ${DB})
  message(FATAL_ERROR "${text}")
endfunction()

function(sql out query)
  execute_process(COMMAND sqlite3 -batch -bail ${DB} "${query}" OUTPUT_VARIABLE r RESULT_VARIABLE rc
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    fail("sqlite3 failed on: ${query}")
  endif()
  set(${out} "${r}" PARENT_SCOPE)
endfunction()

# A QSO counts the first time its call, band and mode appear (by QSOId); NULL reads as empty.
# Own station UR in EU: UR 1 point, same continent 2, other continent 5.
set(firsts "SELECT * FROM Log WHERE QSOId IN (SELECT MIN(QSOId) FROM Log GROUP BY ifnull(CallSign,''), ifnull(DigiBand,''), ifnull(QSOMode,''))")
sql(rows "SELECT COUNT(*) FROM Log")
sql(scored "SELECT COUNT(*) FROM (${firsts})")
sql(points "SELECT SUM(CASE WHEN upper(trim(DXCCPrefix))='UR' THEN 1 WHEN upper(Continent)='EU' THEN 2 ELSE 5 END) FROM (${firsts})")
math(EXPR dupes "${rows} - ${scored}")
if(rows LESS 100 OR dupes LESS 1)
  fail("the sample log is not what this test expects: ${rows} rows, ${dupes} dupes")
endif()

# run_host(<expected lines> ARGS...): the host's output must be exactly these lines.
function(run_host expected)
  execute_process(COMMAND bash ${WINE_RUN} ${HOST} --db ${DB} ${ARGN}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  string(REPLACE "\r" "" out "${out}")
  string(REGEX REPLACE "hwnd=0x[0-9A-F]+" "hwnd=H" out "${out}")
  if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
    fail("vondrel-host ${ARGN}\nexit ${rc}\n--- got:\n${out}--- expected:\n${expected}--- stderr:\n${err}")
  endif()
endfunction()

run_host(
"info: name=\"Vondrel DX Contest\" value=1 kind=\"mervik_contest\" kind-value=1
grab EM0: no answer
score UT1ZZZ 14 CW: 0
run: hwnd=H caption=\"Host in Vondrel DX Contest\"
grab EM0: \"UR09 Ivano-Frankivska\"
score UT1ZZZ 14 CW: 1
add UT1ZZZ 14 CW: 1
add UT1ZZZ 14 CW: -1
add W1ZZZ 7 SSB: 5
replay: rows=${rows} scored=0 dupes=${rows} zero=0 points=0 mismatches=0
release: done
pump: 100 ms
add DL1ZZZ 14 CW: 0
"
  info grab EM0 score UT1ZZZ 14 CW UR EU run grab EM0 score UT1ZZZ 14 CW UR EU add UT1ZZZ 14 CW UR EU "599 UR05"
  add UT1ZZZ 14 CW UR EU add W1ZZZ 7 SSB K NA "59 001" W1 replay release pump 100 add DL1ZZZ 14 CW DL EU)

# A logger that starts from an empty log and logs the sample QSOs one after another.
run_host(
"run: hwnd=H caption=\"UT1T in Vondrel DX Contest\"
replay-from Log: rows=${rows} scored=${scored} dupes=${dupes} zero=0 points=${points} mismatches=0
"
  --table Empty --caption UT1T run replay-from Log)

# A log table that is not there: the plug-in says so in a message box, which the host dismisses.
execute_process(COMMAND bash ${WINE_RUN} ${HOST} --db ${DB} --dismiss-dialogs --table NoSuchTable run release pump 50
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REPLACE "\r" "" out "${out}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "^run: [^\n]*\ndialog: [^\n]*NoSuchTable[^\n]*\nrelease: done\npump: 50 ms\n$")
  fail("vondrel-host with a missing table: exit ${rc}\n${out}${err}")
endif()

# Without --dismiss-dialogs the host itself refuses, before _Run, a table the plug-in would report
# in a message box that waits for an operator: no window, one line naming what is missing.
sql(ignored "CREATE TABLE NoZone AS SELECT QSOReportRecived, DXCCPrefix, MainPrefix, CallSign, DigiBand,
  QSOMode, Continent FROM Log; CREATE TABLE Bare (CallSign TEXT);")
foreach(case "NoSuchTable|cannot be read \\([^\n]*NoSuchTable"
    "NoZone|has no column CQZone: a log table has the columns"
    "Bare|has no column QSOReportRecived, DXCCPrefix, MainPrefix, DigiBand, QSOMode, Continent, CQZone:")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 table)
  list(GET case 1 expected)
  execute_process(COMMAND bash ${WINE_RUN} ${HOST} --db ${DB} --table ${table} run release
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 1 OR NOT out STREQUAL "" OR NOT err MATCHES "^vondrel-host: table \"${table}\" ${expected}[^\n]*\r?\n$")
    fail("vondrel-host --table ${table} run: exit ${rc}, stdout \"${out}\", stderr \"${err}\"")
  endif()
endforeach()

# --help: every option and command the host takes.
execute_process(COMMAND bash ${WINE_RUN} ${HOST} --help OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  fail("vondrel-host --help: exit ${rc}, stderr \"${err}\"")
endif()
foreach(word --db --odbc --table --dll --own-prefix --own-continent --caption --cty --timeout --dismiss-dialogs
    info run score add replay replay-from grab show click pump wait-close screenshot-wait release unload)
  if(NOT out MATCHES "\n  ${word} ")
    fail("vondrel-host --help does not explain ${word}:\n${out}")
  endif()
endforeach()

# Bad arguments: exit status 1 and one line on stderr, before anything runs.
foreach(bad "frobnicate" "pump" "pump soon" "score UT1ZZZ 14 CW")
  separate_arguments(args UNIX_COMMAND "${bad}")
  execute_process(COMMAND bash ${WINE_RUN} ${HOST} --db ${DB} info ${args}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 1 OR NOT out STREQUAL "" OR NOT err MATCHES "^vondrel-host: [^\n]+\r?\n$")
    fail("vondrel-host info ${bad}: exit ${rc}, stdout \"${out}\", stderr \"${err}\"")
  endif()
endforeach()
execute_process(COMMAND bash ${WINE_RUN} ${HOST} --version OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REPLACE "\r" "" out "${out}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "^vondrel-host ${VERSION}\ncty\\.dat: [^\n]*\\\\cty\\.dat \\(file of [-0-9]+\\)\n$")
  fail("vondrel-host --version: exit ${rc}, stdout \"${out}\", stderr \"${err}\"")
endif()
execute_process(COMMAND bash ${WINE_RUN} ${HOST} --db ${DB}.missing run
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1 OR NOT err MATCHES "ODBC")
  fail("vondrel-host with a missing database: exit ${rc}, stderr \"${err}\"")
endif()

file(REMOVE ${DB})
