# Installation and the Debian package: the programs in bin/, the resources in share/tavlin/, the desktop
# entry, the hicolor icons drawn from the SVG icon, the AppStream metainfo and the man pages.
include(GNUInstallDirs)

set(TAVLIN_APP_ID "org.tavlin.Tavlin")
set(packaging "${PROJECT_SOURCE_DIR}/packaging")
set(generated "${PROJECT_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${generated}")

# The icon at every hicolor size from 48 to 512, and the man pages compressed as Debian keeps them.
set(TAVLIN_ICON_SIZES 48 64 128 256 512)
set(icon_files)
foreach(size IN LISTS TAVLIN_ICON_SIZES)
  set(icon "${generated}/icons/${size}x${size}/${TAVLIN_APP_ID}.png")
  add_custom_command(
    OUTPUT "${icon}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${generated}/icons/${size}x${size}"
    COMMAND "${RSVG_CONVERT}" -w ${size} -h ${size} -o "${icon}" "${PROJECT_SOURCE_DIR}/assets/art/icon.svg"
    DEPENDS "${PROJECT_SOURCE_DIR}/assets/art/icon.svg"
    COMMENT "Icon ${size}x${size}"
    VERBATIM)
  list(APPEND icon_files "${icon}")
endforeach()
find_program(GZIP_PROGRAM gzip REQUIRED)
set(man_files)
foreach(page tavlin.6 tavlin-tools.1)
  add_custom_command(
    OUTPUT "${generated}/${page}.gz"
    COMMAND "${GZIP_PROGRAM}" -9n -c "${packaging}/${page}" > "${generated}/${page}.gz"
    DEPENDS "${packaging}/${page}"
    VERBATIM)
  list(APPEND man_files "${generated}/${page}.gz")
endforeach()
add_custom_target(tavlin_packaging ALL DEPENDS ${icon_files} ${man_files})

# Three packages, as Debian splits a game: the program ("game", /usr/games), its architecture-independent
# data ("data") and the puzzle makers' tools ("tools", /usr/bin). The interface font is Debian's own
# (fonts-quicksand): the data package links to it instead of carrying a copy.
include("${PROJECT_SOURCE_DIR}/assets/fonts/FontChoice.cmake")
get_filename_component(ui_font_name "${TAVLIN_UI_FONT_FILE}" NAME)
install(TARGETS tavlin RUNTIME DESTINATION games COMPONENT game)
install(TARGETS tavlin-tools RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT tools)
install(DIRECTORY "${PROJECT_BINARY_DIR}/Resources/" DESTINATION "${CMAKE_INSTALL_DATADIR}/tavlin" COMPONENT data
        PATTERN "${ui_font_name}" EXCLUDE)
# Into /usr (the package) the link is relative, as Debian wants links within /usr; into any other prefix
# it names the system's font file itself.
install(CODE "
  set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/tavlin/fonts\")
  set(target \"${TAVLIN_UI_FONT_FILE}\")
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    string(REGEX REPLACE \"^/usr/share/\" \"../../\" target \"\${target}\")
  endif()
  file(MAKE_DIRECTORY \"\${folder}\")
  message(STATUS \"Link: \${folder}/${ui_font_name} -> \${target}\")
  file(CREATE_LINK \"\${target}\" \"\${folder}/${ui_font_name}\" SYMBOLIC)
  " COMPONENT data)
install(FILES "${packaging}/${TAVLIN_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications"
        COMPONENT game)
install(FILES "${packaging}/${TAVLIN_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo"
        COMPONENT game)
foreach(size IN LISTS TAVLIN_ICON_SIZES)
  install(FILES "${generated}/icons/${size}x${size}/${TAVLIN_APP_ID}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" COMPONENT game)
endforeach()
install(FILES "${PROJECT_SOURCE_DIR}/assets/art/icon.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" RENAME "${TAVLIN_APP_ID}.svg"
        COMPONENT game)
install(FILES "${generated}/tavlin.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6" COMPONENT game)
install(FILES "${generated}/tavlin-tools.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT tools)

# Every package carries the machine-readable copyright file, the changelog and, while no maintainer
# address is configured, the lintian override that says so.
set(TAVLIN_MAINTAINER "" CACHE STRING "The Debian packages' maintainer: \"Full Name <address>\" (empty: none yet)")
set(TAVLIN_PACKAGE_NAMES game tavlin data tavlin-data tools tavlin-tools)
set(tavlin_components game data tools)
foreach(component IN LISTS tavlin_components)
  list(FIND TAVLIN_PACKAGE_NAMES ${component} at)
  math(EXPR at "${at} + 1")
  list(GET TAVLIN_PACKAGE_NAMES ${at} package)
  install(FILES "${generated}/copyright" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${package}" COMPONENT ${component})
  install(FILES "${generated}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${package}"
          COMPONENT ${component})
  if(TAVLIN_MAINTAINER STREQUAL "")
    file(WRITE "${generated}/overrides/${package}"
         "# No maintainer address is configured (TAVLIN_MAINTAINER); none is invented.\n"
         "${package}: malformed-contact Maintainer *\n"
         "${package}: bogus-mail-host-in-debian-changelog *\n")
    install(FILES "${generated}/overrides/${package}" DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides"
            COMPONENT ${component})
  endif()
endforeach()
# The changelog's sign-off names the configured maintainer.
if(TAVLIN_MAINTAINER STREQUAL "")
  set(TAVLIN_CHANGELOG_MAINTAINER "The Tavlin authors <>")
else()
  set(TAVLIN_CHANGELOG_MAINTAINER "${TAVLIN_MAINTAINER}")
endif()
configure_file("${packaging}/changelog.in" "${generated}/changelog" @ONLY)
add_custom_command(
  OUTPUT "${generated}/changelog.gz"
  COMMAND "${GZIP_PROGRAM}" -9n -c "${generated}/changelog" > "${generated}/changelog.gz"
  DEPENDS "${generated}/changelog"
  VERBATIM)
add_custom_command(
  OUTPUT "${generated}/copyright"
  COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT=${generated}/copyright
          -DCADICAL=${TAVLIN_CADICAL} -P "${PROJECT_SOURCE_DIR}/cmake/DebianCopyright.cmake"
  DEPENDS "${PROJECT_SOURCE_DIR}/cmake/DebianCopyright.cmake" "${PROJECT_SOURCE_DIR}/LICENSE"
          "${PROJECT_SOURCE_DIR}/assets/licenses/Quicksand.txt" "${PROJECT_SOURCE_DIR}/assets/licenses/RapidJSON.txt"
          "${PROJECT_SOURCE_DIR}/assets/licenses/CaDiCaL.txt"
  VERBATIM)
add_custom_target(tavlin_package_docs ALL DEPENDS "${generated}/changelog.gz" "${generated}/copyright")

# The Debian packages (scripts/package): the game's and the tools' dependencies come from the libraries
# they link; the data is the same on every architecture.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data tools)
set(CPACK_PACKAGE_NAME tavlin)
set(CPACK_PACKAGE_VENDOR "The Tavlin authors")
if(TAVLIN_MAINTAINER STREQUAL "")
  set(CPACK_PACKAGE_CONTACT "The Tavlin authors")
else()
  set(CPACK_PACKAGE_CONTACT "${TAVLIN_MAINTAINER}")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/package")

set(CPACK_DEBIAN_GAME_PACKAGE_NAME tavlin)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "tavlin-data (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_GAME_DESCRIPTION "colour nonogram puzzles with hidden pictures
Every puzzle hides a picture: the coloured numbers beside each row and
column tell how many cells of which colour stand together. Paint with the
mouse, a touch screen or the keyboard; packs unlock as you progress. A
tutorial pack with an animated hand, hints, undo, pan and zoom, five colour
themes with a night mode, sound and music.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME tavlin-data)
set(CPACK_DEBIAN_DATA_PACKAGE_SECTION games)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DATA_PACKAGE_DEPENDS "fonts-quicksand")
set(CPACK_COMPONENT_DATA_DESCRIPTION "colour nonogram puzzles with hidden pictures - data
The puzzle packs, pictures, sprite sheets, bitmap fonts and sounds of
Tavlin, a colour nonogram game.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME tavlin-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "tools for making colour nonogram puzzle packs
Solves, measures, validates, imports, renders and drafts colour and
black-and-white nonogram puzzles: a line solver, a complete solver with a
difficulty figure, a pack validator and importers for the usual nonogram
file formats (.non, .g, webpbn XML, the tournament format).")
include(CPack)
