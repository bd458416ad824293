# SPDX-License-Identifier: MIT
# How the game finds its typeface: through fontconfig on the desktop (engine/render/FontLookup.h),
# at known paths where the build has none (the browser, or -DTOVELIN_FONTCONFIG=OFF).
# Included by the top-level CMakeLists.txt once the engine's render library exists.
if(EMSCRIPTEN)
  set(_fontconfig_default OFF)
else()
  set(_fontconfig_default ON)
endif()
option(TOVELIN_FONTCONFIG "Find the fonts by family name through fontconfig" ${_fontconfig_default})
if(TOVELIN_FONTCONFIG)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  target_link_libraries(tov_engine_render PRIVATE PkgConfig::FONTCONFIG)
  target_compile_definitions(tov_engine_render PRIVATE TOVELIN_HAVE_FONTCONFIG=1)
endif()
