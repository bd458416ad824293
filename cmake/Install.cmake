# SPDX-License-Identifier: MIT
# Installing the game: the program, its data, the desktop integration (entry, icons, AppStream
# data, man page) and a Debian package made with CPack. Included at the end of the top-level
# CMakeLists.txt, once the `tovelin` program and the app library exist.
include(GNUInstallDirs)

set(TOVELIN_APP_ID "org.tovelin.bubbleshooter" CACHE STRING
  "Application id: names the desktop entry, the icons and the AppStream data")
set(TOVELIN_SCREENSHOT_URL "" CACHE STRING
  "Web folder where the screenshots made by the build are published; the AppStream data lists them only when set")
set(TOVELIN_PACKAGE_MAINTAINER "The Tovelin developers <packages@tovelin.invalid>" CACHE STRING
  "Maintainer field of the Debian package")

# The Debian package follows the games layout (scripts/package.sh configures its build with
# -DCMAKE_INSTALL_BINDIR=games -DTOVELIN_INSTALL_DATADIR=share/games/tovelin); `make install`
# keeps bin/ and share/tovelin.
set(TOVELIN_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/tovelin" CACHE STRING
  "Where the art, sound recipes and tables go, relative to the prefix")
if(IS_ABSOLUTE "${TOVELIN_INSTALL_DATADIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  message(FATAL_ERROR "CMAKE_INSTALL_BINDIR and TOVELIN_INSTALL_DATADIR must be relative: the game finds its data "
    "relative to its own folder")
endif()

# The installed game looks for its data at this path relative to its own folder, so a copy under
# any prefix (or staged with DESTDIR) runs as it is.
file(RELATIVE_PATH _tovelin_data_from_bin "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${TOVELIN_INSTALL_DATADIR}")
target_compile_definitions(tov_app PRIVATE TOVELIN_DATA_FROM_BINDIR="${_tovelin_data_from_bin}"
  TOVELIN_APP_ID="${TOVELIN_APP_ID}")

# A program run from this build folder reads the source tree's data; the path is kept in a note
# beside the programs (app/DataPaths.h) rather than in the program, and is never installed.
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/tovelin-source-tree" CONTENT "${CMAKE_SOURCE_DIR}\n")

find_program(TOVELIN_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(TOVELIN_GZIP gzip REQUIRED)

set(_dist_src "${CMAKE_SOURCE_DIR}/dist/linux")
set(_dist_out "${CMAKE_BINARY_DIR}/dist")
file(MAKE_DIRECTORY "${_dist_out}")

# ---- the program and its data
install(TARGETS tovelin RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY assets/art/ DESTINATION "${TOVELIN_INSTALL_DATADIR}/art" FILES_MATCHING PATTERN "*.svg")
install(DIRECTORY assets/sounds/ DESTINATION "${TOVELIN_INSTALL_DATADIR}/sounds" FILES_MATCHING PATTERN "*.txt")
install(DIRECTORY resources/MapData/ DESTINATION "${TOVELIN_INSTALL_DATADIR}/MapData")

# ---- icons: the SVG, and PNGs rasterised from it at the usual hicolor sizes
# The icon is part of the art, so that the game also shows it on its own window.
set(_icon_svg "${CMAKE_SOURCE_DIR}/assets/art/app_icon.svg")
set(_icon_pngs)
foreach(size 16 22 24 32 48 64 128 256 512)
  set(_png "${_dist_out}/icons/${size}x${size}/apps/${TOVELIN_APP_ID}.png")
  add_custom_command(OUTPUT "${_png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_dist_out}/icons/${size}x${size}/apps"
    COMMAND "${TOVELIN_RSVG_CONVERT}" --width ${size} --height ${size} --output "${_png}" "${_icon_svg}"
    DEPENDS "${_icon_svg}"
    COMMENT "Drawing the ${size}px icon"
    VERBATIM)
  list(APPEND _icon_pngs "${_png}")
endforeach()
install(DIRECTORY "${_dist_out}/icons/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
install(FILES "${_icon_svg}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
  RENAME "${TOVELIN_APP_ID}.svg")

# ---- desktop entry
configure_file("${_dist_src}/tovelin.desktop.in" "${_dist_out}/${TOVELIN_APP_ID}.desktop" @ONLY)
install(FILES "${_dist_out}/${TOVELIN_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

# ---- screenshots, made by the game's own headless renderer, and the AppStream data
include("${CMAKE_CURRENT_LIST_DIR}/Metainfo.cmake")
set(_shots_file "${_dist_src}/screenshots.txt")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_shots_file}")
tovelin_read_screenshots("${_shots_file}" _shot_names)
set(_shot_pngs)
foreach(_name IN LISTS _shot_names)
  set(_png "${_dist_out}/screenshots/${_name}.png")
  set(_data "${_dist_out}/screenshots/data-${_name}")
  add_custom_command(OUTPUT "${_png}"
    # A fresh player each time, so that no earlier progress shows.
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${_data}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_data}"
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
      $<TARGET_FILE:tovelin> --headless ${TOVELIN_SHOT_${_name}_ARGS} --log-level error --data-dir "${_data}"
      --screenshot "${_png}"
    DEPENDS tovelin
    COMMENT "Screenshot: ${TOVELIN_SHOT_${_name}_CAPTION}"
    VERBATIM)
  list(APPEND _shot_pngs "${_png}")
endforeach()
if(TOVELIN_SCREENSHOT_URL)
  # Made with every build, so that what is published matches what is installed.
  add_custom_target(tovelin_screenshots ALL DEPENDS ${_shot_pngs})
else()
  add_custom_target(tovelin_screenshots DEPENDS ${_shot_pngs})
endif()

set(_metainfo "${_dist_out}/${TOVELIN_APP_ID}.metainfo.xml")
add_custom_command(OUTPUT "${_metainfo}"
  COMMAND ${CMAKE_COMMAND} "-DTEMPLATE=${_dist_src}/tovelin.metainfo.xml.in" "-DOUTPUT=${_metainfo}"
    "-DSHOTS=${_shots_file}" "-DAPP_ID=${TOVELIN_APP_ID}" "-DVERSION=${PROJECT_VERSION}"
    "-DSCREENSHOT_URL=${TOVELIN_SCREENSHOT_URL}" -P "${CMAKE_CURRENT_LIST_DIR}/Metainfo.cmake"
  DEPENDS "${_dist_src}/tovelin.metainfo.xml.in" "${_shots_file}" "${CMAKE_CURRENT_LIST_DIR}/Metainfo.cmake"
  COMMENT "Writing the AppStream data"
  VERBATIM)
install(FILES "${_metainfo}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# ---- man page: written by a small program of the build from the game's option table (the
# same one --help prints), then compressed as Debian expects (-n: no name or time stamp, so
# builds are equal). The month honours SOURCE_DATE_EPOCH.
add_executable(tovelin_manpage app/manpage/main.cpp)
target_compile_options(tovelin_manpage PRIVATE ${TOVELIN_WARNINGS})
target_link_libraries(tovelin_manpage PRIVATE tov_app)
set(_man_program "/usr/${CMAKE_INSTALL_BINDIR}/tovelin")
cmake_path(ABSOLUTE_PATH _tovelin_data_from_bin BASE_DIRECTORY "/usr/${CMAKE_INSTALL_BINDIR}" NORMALIZE
  OUTPUT_VARIABLE _man_data_example)
string(TIMESTAMP _man_date "%B %Y" UTC)
add_custom_command(OUTPUT "${_dist_out}/tovelin.6"
  COMMAND tovelin_manpage "${_dist_out}/tovelin.6" "${PROJECT_VERSION}" "${_man_date}" "${_man_program}"
    "${_tovelin_data_from_bin}" "${_man_data_example}"
  DEPENDS tovelin_manpage
  COMMENT "Writing the man page"
  VERBATIM)
add_custom_command(OUTPUT "${_dist_out}/tovelin.6.gz"
  COMMAND "${TOVELIN_GZIP}" -9 -n -f -k "${_dist_out}/tovelin.6"
  # gzip gives the copy the page's own time; the build wants to see it newer.
  COMMAND ${CMAKE_COMMAND} -E touch "${_dist_out}/tovelin.6.gz"
  DEPENDS "${_dist_out}/tovelin.6"
  COMMENT "Compressing the man page"
  VERBATIM)
install(FILES "${_dist_out}/tovelin.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

# ---- the licence terms and the changelog, where Debian keeps them
install(FILES "${CMAKE_SOURCE_DIR}/dist/debian/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
add_custom_command(OUTPUT "${_dist_out}/changelog.gz"
  COMMAND "${TOVELIN_GZIP}" -9 -n -c "${CMAKE_SOURCE_DIR}/dist/debian/changelog" > "${_dist_out}/changelog.gz"
  DEPENDS "${CMAKE_SOURCE_DIR}/dist/debian/changelog"
  COMMENT "Compressing the changelog")
install(FILES "${_dist_out}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

add_custom_target(tovelin_dist ALL DEPENDS ${_icon_pngs} "${_metainfo}" "${_dist_out}/tovelin.6.gz"
  "${_dist_out}/changelog.gz")

# ---- Debian package (`cmake --build build --target package`)
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tovelin")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${TOVELIN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait bubble shooter: burst bubbles, rescue the squirrels")
set(CPACK_PACKAGE_DESCRIPTION
  "Aim from the launcher, bounce off the walls and join three or more bubbles\n\
of one colour to burst them; whatever no longer hangs from the top falls\n\
with them. Rescue the squirrels to win. Fifty puzzle levels with up to\n\
three stars each, and an endless mode.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
# Strips what CPack's strip leaves and Debian's tools drop too (the compilers' .comment notes),
# and adds the lintian overrides.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/PackageStage.cmake")
set(CPACK_TOVELIN_STRIP "${CMAKE_STRIP}")
set(CPACK_TOVELIN_LINTIAN_OVERRIDES "${CMAKE_SOURCE_DIR}/dist/debian/lintian-overrides")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The linked libraries are found by dpkg-shlibdeps. What the game opens at run time is named
# here: librsvg (engine/render/ArtRasterizer.cpp; 2.52.5 is the first version with every
# function it looks up, by the package's symbols file) and the game's typeface. Comfortaa alone:
# as an alternative to DejaVu it would never be installed, for nearly every system has DejaVu.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "librsvg2-2 (>= 2.52.5), fonts-comfortaa")
include(CPack)

# ---- check: install into a scratch prefix with DESTDIR and run the installed game from there
add_test(NAME install.staged
  COMMAND bash "${CMAKE_SOURCE_DIR}/tests/install/staged_install.sh" "${CMAKE_BINARY_DIR}" "${TOVELIN_APP_ID}"
    "${CMAKE_INSTALL_BINDIR}" "${TOVELIN_INSTALL_DATADIR}" "$<IF:$<BOOL:${TOVELIN_SANITIZE}>,ON,OFF>")
set_tests_properties(install.staged PROPERTIES TIMEOUT 180)
# `make install` and `make uninstall` leave a prefix as they found it.
add_test(NAME install.roundtrip COMMAND bash "${CMAKE_SOURCE_DIR}/tests/install/install_roundtrip.sh" "${CMAKE_BINARY_DIR}")
# Both install from this build folder, and CMake rewrites the folder's install manifest each time.
set_tests_properties(install.staged install.roundtrip PROPERTIES RESOURCE_LOCK tovelin_install_manifest)
set_tests_properties(install.roundtrip PROPERTIES TIMEOUT 180)
# Every source, header, script and CMake file names its licence.
add_test(NAME licence.spdx COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/spdx-headers.sh" --check)
