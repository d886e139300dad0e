# The browser build's libraries: SDL2 and its image, ttf and mixer libraries, FreeType, libpng, zlib and
# pugixml as static WebAssembly libraries in the web sysroot (scripts/web builds it), RapidJSON's headers.
set(TAVLIN_WEB_SYSROOT "$ENV{TAVLIN_WEB_SYSROOT}" CACHE PATH "The web sysroot that scripts/web builds")
set(TAVLIN_WEB_RESOURCES "${PROJECT_SOURCE_DIR}/build/default/Resources" CACHE PATH
    "The built resource folder the web build packages (made by the native build)")
if(NOT EXISTS "${TAVLIN_WEB_SYSROOT}/.complete")
  message(FATAL_ERROR "No web sysroot at \"${TAVLIN_WEB_SYSROOT}\": run scripts/web, which builds it")
endif()

# Every object shares one memory with the file worker's thread; the game's code catches exceptions.
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)
find_package(Threads REQUIRED)

set(web_lib "${TAVLIN_WEB_SYSROOT}/lib")
set(web_include "${TAVLIN_WEB_SYSROOT}/include")
foreach(library SDL2 SDL2_image SDL2_ttf SDL2_mixer freetype png16 z pugixml)
  if(NOT EXISTS "${web_lib}/lib${library}.a")
    message(FATAL_ERROR "The web sysroot lacks lib${library}.a: remove \"${TAVLIN_WEB_SYSROOT}\" and rerun scripts/web")
  endif()
endforeach()

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE "${web_include}/SDL2")
target_link_libraries(SDL2::SDL2 INTERFACE "${web_lib}/libSDL2.a")

add_library(PkgConfig::SDL2_EXTRA INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2_EXTRA SYSTEM INTERFACE "${web_include}/SDL2" "${web_include}")
target_link_libraries(PkgConfig::SDL2_EXTRA INTERFACE "${web_lib}/libSDL2_image.a" "${web_lib}/libSDL2_ttf.a"
  "${web_lib}/libSDL2_mixer.a" "${web_lib}/libfreetype.a" "${web_lib}/libpng16.a" "${web_lib}/libz.a"
  SDL2::SDL2)

add_library(pugixml::pugixml INTERFACE IMPORTED)
target_include_directories(pugixml::pugixml SYSTEM INTERFACE "${web_include}")
target_link_libraries(pugixml::pugixml INTERFACE "${web_lib}/libpugixml.a")

set(RAPIDJSON_INCLUDE_DIRS "${web_include}/rapidjson-headers")
