# A log whose DXCC prefixes differ only in what the user's locale ignores or folds (a soft
# hyphen, letter case outside ASCII, a sharp s, AE, thorn) scores the same through the plug-in
# DLL under Wine as through the native vondrel-score told the same code page.
#   cmake -DHOST=vondrel-host.exe -DNATIVE=vondrel-score -DWINE_RUN=tools/wine-run -DPAGE=1252
#         -DWORK=folder -P locale_score.cmake        (run with LC_ALL of a locale of that page)
include(${CMAKE_CURRENT_LIST_DIR}/../require_vars.cmake)
require_vars(HOST NATIVE WINE_RUN PAGE WORK)
if(NOT EXISTS ${NATIVE})
  message(FATAL_ERROR "no native scorer at ${NATIVE}: build the native tree first (tools/test does)")
endif()

string(RANDOM LENGTH 8 tag)
set(db ${WORK}/locale-score-${PAGE}-${tag}.db)
file(MAKE_DIRECTORY ${WORK})
function(fail text)
  file(REMOVE ${db})
  message(FATAL_ERROR "${text}")
endfunction()

# The prefixes as bytes (hex): in CP1252 six countries, in CP1251 ten.
set(prefixes
  4F48 6F68 4FAD48      # OH, oh, O soft hyphen H
  53545241DF 535452415353  # STRA sharp s (CP1251: STRA YA), STRASS
  C6 6165               # AE ligature (CP1251: ZHE), ae
  DE 5448               # thorn (CP1251: YU), TH
  C0 E0                 # A grave in both cases (CP1251: Cyrillic A)
  FF 9F)                # y diaeresis, Y diaeresis (CP1251: ya, dzhe)
set(sql "CREATE TABLE \"Log\" (\"QSOId\" INTEGER PRIMARY KEY, \"QSODate\" TEXT, \"QSOTime\" TEXT,
  \"CallSign\" TEXT, \"DigiBand\" TEXT, \"QSOMode\" TEXT, \"RSTSent\" TEXT, \"QSOReportRecived\" TEXT,
  \"DXCCPrefix\" TEXT, \"MainPrefix\" TEXT, \"Continent\" TEXT, \"CQZone\" TEXT);")
set(n 0)
foreach(p ${prefixes})
  math(EXPR n "${n} + 1")
  string(APPEND sql "INSERT INTO \"Log\" VALUES(${n}, '2024-11-02', '12:00:00', 'K${n}ZZ', '14', 'CW', '599',
    '599 0${n}', CAST(X'${p}' AS TEXT), 'K${n}', 'NA', '5');")
endforeach()
execute_process(COMMAND sqlite3 -batch -bail ${db} "${sql}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("cannot build ${db}: ${err}")
endif()

execute_process(COMMAND ${NATIVE} ${db} --codepage ${PAGE} --own-prefix UR --own-continent EU
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\n(Score: [0-9]+\\*\\([0-9]+\\+([0-9]+)\\)=[0-9]+)\n")
  fail("vondrel-score --codepage ${PAGE}: exit ${rc}\n${out}${err}")
endif()
set(native "${CMAKE_MATCH_1}")
set(countries "${CMAKE_MATCH_2}")
if(PAGE EQUAL 1252)
  set(expected 6)
else()
  set(expected 10)
endif()
if(NOT countries EQUAL expected)
  fail("vondrel-score --codepage ${PAGE}: ${countries} countries, not ${expected}\n${out}")
endif()

execute_process(COMMAND bash ${WINE_RUN} ${HOST} --db ${db} --table Log --own-prefix UR --own-continent EU run show
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REPLACE "\r" "" out "${out}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "\nshow: ([^\n]*)\n")
  fail("vondrel-host run show: exit ${rc}\n${out}${err}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL native)
  fail("code page ${PAGE}: the DLL shows \"${CMAKE_MATCH_1}\", the native scorer \"${native}\"")
endif()
file(REMOVE ${db})
