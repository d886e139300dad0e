# The CaDiCaL SAT solver behind the solvers' hardest searches, as the imported target CaDiCaL::cadical:
# Debian's libcadical-dev (static library and cadical.hpp) natively, the web sysroot's build in the browser.
if(EMSCRIPTEN)
  set(cadical_hints "${TAVLIN_WEB_SYSROOT}")
  set(cadical_find NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endif()
find_path(CADICAL_INCLUDE_DIR cadical.hpp HINTS ${cadical_hints} PATH_SUFFIXES include ${cadical_find})
find_library(CADICAL_LIBRARY NAMES libcadical.a cadical HINTS ${cadical_hints} PATH_SUFFIXES lib ${cadical_find})
if((NOT CADICAL_INCLUDE_DIR OR NOT CADICAL_LIBRARY) AND EMSCRIPTEN)
  message(FATAL_ERROR "The web sysroot lacks CaDiCaL (libcadical.a): rerun scripts/web, which builds it, or "
                      "configure with -DTAVLIN_CADICAL=OFF to solve without it")
elseif(NOT CADICAL_INCLUDE_DIR OR NOT CADICAL_LIBRARY)
  message(FATAL_ERROR "CaDiCaL not found (cadical.hpp and libcadical.a): install libcadical-dev "
                      "(scripts/setup-deps does), or configure with -DTAVLIN_CADICAL=OFF to solve without it")
endif()
add_library(CaDiCaL::cadical STATIC IMPORTED)
set_target_properties(CaDiCaL::cadical PROPERTIES IMPORTED_LOCATION "${CADICAL_LIBRARY}")
target_include_directories(CaDiCaL::cadical SYSTEM INTERFACE "${CADICAL_INCLUDE_DIR}")
message(STATUS "CaDiCaL: ${CADICAL_LIBRARY}")
