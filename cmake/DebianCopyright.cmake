# Writes the packages' machine-readable copyright file (cmake -P): the stanzas below, with every licence
# text taken from the files the game ships in its licences screen, indented as the format wants.
# Inputs: SOURCE_DIR, OUTPUT, CADICAL (whether the programs link CaDiCaL).
function(licence_body file out)
  file(READ "${file}" text)
  string(REGEX REPLACE "\r" "" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(body "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*$")
      string(APPEND body " .\n")
    else()
      string(APPEND body " ${line}\n")
    endif()
  endforeach()
  set(${out} "${body}" PARENT_SCOPE)
endfunction()

set(licences "${SOURCE_DIR}/assets/licenses")
licence_body("${SOURCE_DIR}/LICENSE" expat)
licence_body("${licences}/Quicksand.txt" ofl)
licence_body("${licences}/RapidJSON.txt" rapidjson)
set(programs_copyright "")
set(programs_licence "Expat")
set(mit "")
if(CADICAL)
  licence_body("${licences}/CaDiCaL.txt" cadical)
  set(programs_copyright "
 2016-2021 Armin Biere, Johannes Kepler University Linz, Austria (CaDiCaL)
 2021 Armin Biere, Albert-Ludwigs-University Freiburg, Germany (CaDiCaL)
 2020-2021 Mathias Fleury, Johannes Kepler University Linz, Austria (CaDiCaL)
 2020-2021 Nils Froleyks, Johannes Kepler University Linz, Austria (CaDiCaL)")
  set(programs_licence "Expat and MIT
Comment: The CaDiCaL SAT solver (MIT) is linked statically from Debian's libcadical-dev.")
  set(mit "License: MIT
${cadical}")
endif()

file(WRITE "${OUTPUT}" "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Tavlin
Comment: The interface font is Debian's fonts-quicksand, linked, not copied.

Files: *
Copyright: 2026 The Tavlin authors
License: Expat

Files: usr/share/tavlin/BMFonts/*
Copyright: 2011 The Quicksand Project Authors
License: OFL-1.1
Comment: Bitmap fonts rendered at build time from Quicksand Bold (fonts-quicksand).

Files: usr/games/tavlin usr/bin/tavlin-tools
Copyright: 2026 The Tavlin authors
 2011-2014 Milo Yip (RapidJSON, compiled in from Debian's rapidjson-dev)${programs_copyright}
License: ${programs_licence}

License: Expat
${expat}
${mit}License: OFL-1.1
${ofl}")
