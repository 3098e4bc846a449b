# The country file the programs ship with: Debian's cty.dat, copied beside the Windows programs
# (as the release zip has it) and installed natively, with a note that says where it comes from,
# which version it is and its licence (Debian's copyright file of the package, verbatim).
set(VONDREL_CTY_DAT /usr/share/hamradio-files/cty.dat CACHE FILEPATH "The cty.dat shipped with the programs")
set(VONDREL_CTY_COPYRIGHT /usr/share/doc/hamradio-files/copyright CACHE FILEPATH "The licence of that cty.dat")
foreach(f VONDREL_CTY_DAT VONDREL_CTY_COPYRIGHT)
  if(NOT EXISTS ${${f}})
    message(FATAL_ERROR "no ${${f}}: tools/setup installs Debian's hamradio-files")
  endif()
endforeach()

execute_process(COMMAND dpkg-query -W -f=\${Version} hamradio-files OUTPUT_VARIABLE VDX_CTY_VERSION
  ERROR_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR VDX_CTY_VERSION STREQUAL "")
  set(VDX_CTY_VERSION "unknown")
endif()
file(TIMESTAMP ${VONDREL_CTY_DAT} VDX_CTY_DATE "%Y-%m-%d" UTC)
file(READ ${VONDREL_CTY_COPYRIGHT} VDX_CTY_LICENCE)

# Both files in the build tree's root: the Windows programs are built there and look beside
# themselves; the copy keeps the file's own date, which --version shows.
set(VDX_CTY_NOTE ${CMAKE_BINARY_DIR}/cty.dat.txt)
file(COPY ${VONDREL_CTY_DAT} DESTINATION ${CMAKE_BINARY_DIR})
file(WRITE ${VDX_CTY_NOTE} "cty.dat - the country file
==========================

cty.dat gives each callsign its DXCC entity, continent and CQ zone. It is the country file of
Jim Reisert AD1C (https://www.country-files.com), version ${VDX_CTY_VERSION} as Debian's
hamradio-files package ships it, file of ${VDX_CTY_DATE}. The programs use the cty.dat beside them
(\"vondrel-score --version\" names the one found and its date). For a newer one, download
cty.dat from https://www.country-files.com and put it in its place, or give --cty FILE.

Its licence, as the Debian package states it:

${VDX_CTY_LICENCE}")
