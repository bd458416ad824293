# SPDX-License-Identifier: MIT
# The browser build: the game compiled by emscripten into tovelin.js + tovelin.wasm, its data
# packed into tovelin.data, and the site around them (page, manifest, icons, service worker)
# written to TOVELIN_WEB_SITE_DIR. Included by the top-level CMakeLists.txt when EMSCRIPTEN is set,
# once the `tovelin` program and the app library exist.
#
# The page's file system mirrors an installed game: the program at `/`, its data at
# `/share/tovelin`, the font at its Debian path, so the game finds everything as it does when
# installed, with no code of its own for the page.

set(TOVELIN_APP_ID "org.tovelin.bubbleshooter" CACHE STRING "Application id")
set(TOVELIN_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the browser site is written")
target_compile_definitions(tov_app PRIVATE TOVELIN_DATA_FROM_BINDIR="../share/tovelin"
  TOVELIN_APP_ID="${TOVELIN_APP_ID}")

# ---- linking
# The `$` of these names does not survive CMake and Ninja quoting on a command line: they go
# through a response file. SDL's audio, built from source, calls both from its JavaScript.
set(_rsp "${CMAKE_BINARY_DIR}/web-link.rsp")
file(WRITE "${_rsp}" "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")
target_link_options(tovelin PRIVATE
  "@${_rsp}"
  -sENVIRONMENT=web
  # Memory starts at what the first screen needs and grows in small steps as later screens ask
  # (the level map's pictures, the music being made), rather than by a fifth of itself: a phone
  # browser's tab is counted by what it holds, and wasm memory never shrinks.
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=32MB
  -sMEMORY_GROWTH_LINEAR_STEP=4MB
  # The data package is loaded by a script of its own, beside the program.
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString,addRunDependency,removeRunDependency]"
  -sEXIT_RUNTIME=0)
set_property(TARGET tovelin APPEND PROPERTY LINK_DEPENDS "${_rsp}")

# ---- the data: staged at the installed layout, then packed
get_filename_component(_em_root "${CMAKE_CXX_COMPILER}" REALPATH)
get_filename_component(_em_root "${_em_root}" DIRECTORY)
find_file(TOVELIN_FILE_PACKAGER file_packager.py PATHS "${_em_root}/tools" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(TOVELIN_WEB_FONT_DIR "/usr/share/fonts/truetype/comfortaa" CACHE PATH
  "Debian's Comfortaa folder, shipped in the page's data (the font's licence allows it)")
set(_fonts "${TOVELIN_WEB_FONT_DIR}/Comfortaa-Regular.ttf" "${TOVELIN_WEB_FONT_DIR}/Comfortaa-Bold.ttf")
foreach(_f IN LISTS _fonts)
  if(NOT EXISTS "${_f}")
    message(FATAL_ERROR "${_f} is missing: install fonts-comfortaa")
  endif()
endforeach()

file(GLOB_RECURSE _art CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/art/*.svg")
file(GLOB_RECURSE _sounds CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/sounds/*.txt")
file(GLOB_RECURSE _tables CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/resources/MapData/*")

set(_stage "${CMAKE_BINARY_DIR}/stage")
set(_data "${CMAKE_BINARY_DIR}/tovelin.data")
set(_data_js "${CMAKE_BINARY_DIR}/tovelin-data.js")
add_custom_command(OUTPUT "${_data}" "${_data_js}"
  # Staged afresh, so a removed file leaves the package too.
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${_stage}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${_stage}/share/tovelin/art" "${_stage}/share/tovelin/sounds"
    "${_stage}/share/tovelin/MapData" "${_stage}${TOVELIN_WEB_FONT_DIR}"
  COMMAND ${CMAKE_COMMAND} -E copy ${_art} "${_stage}/share/tovelin/art/"
  COMMAND ${CMAKE_COMMAND} -E copy ${_sounds} "${_stage}/share/tovelin/sounds/"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/resources/MapData" "${_stage}/share/tovelin/MapData"
  COMMAND ${CMAKE_COMMAND} -E copy ${_fonts} "${_stage}${TOVELIN_WEB_FONT_DIR}/"
  # Relative names: the package's script carries them, and the build folder is nobody's business.
  COMMAND ${CMAKE_COMMAND} -E env EM_CACHE=$ENV{EM_CACHE} "${Python3_EXECUTABLE}" "${TOVELIN_FILE_PACKAGER}"
    tovelin.data --preload stage@/ --js-output=tovelin-data.js
  DEPENDS ${_art} ${_sounds} ${_tables} ${_fonts}
  WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
  COMMENT "Packing the game's data for the page"
  VERBATIM)

# ---- the site
find_program(TOVELIN_RSVG_CONVERT rsvg-convert NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(GLOB _page CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
add_custom_target(site ALL
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/web/make_site.py"
    --out "${TOVELIN_WEB_SITE_DIR}" --page "${CMAKE_SOURCE_DIR}/web"
    --program "$<TARGET_FILE:tovelin>" --data "${_data}" --data-js "${_data_js}"
    --icon "${CMAKE_SOURCE_DIR}/assets/art/app_icon.svg" --rsvg-convert "${TOVELIN_RSVG_CONVERT}"
    --font "${TOVELIN_WEB_FONT_DIR}/Comfortaa-Bold.ttf"
  DEPENDS tovelin "${_data}" "${_data_js}" ${_page}
  COMMENT "Writing the site to ${TOVELIN_WEB_SITE_DIR}"
  VERBATIM)
