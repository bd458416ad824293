# SPDX-License-Identifier: MIT
# Checks the includes of the source tree against the layers the build declares:
#   - no #include "../..." anywhere (a relative include that climbs out of its folder sees
#     past the include roots that keep the layers apart);
#   - a layer's files include only the layers it sees (RULES, written by CMakeLists.txt): the
#     engine's parts are layers of their own (engine/platform sees nothing else of the engine,
#     engine/render nothing of engine/audio, engine/physics nothing of engine/render, ...);
#   - the headers of engine/core include only engine/core.
# Run as: cmake -DSOURCE_DIR=<tree> -DRULES=<build>/layers/rules.cmake -P IncludeRules.cmake
# RULES sets TOVELIN_LAYERS, _layer_dirs_<layer> and _sees_<layer>. Every fault is listed.
cmake_minimum_required(VERSION 3.20)
include(${RULES})

set(_faults "")
set(_all_dirs "")
foreach(layer ${TOVELIN_LAYERS})
  list(APPEND _all_dirs ${_layer_dirs_${layer}})
endforeach()

function(_includes file out)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
    list(APPEND found "${inc}")
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The layer folder an include names, or "" when it names none.
function(_layer_of inc out)
  set(result "")
  foreach(layer ${TOVELIN_LAYERS})
    foreach(dir ${_layer_dirs_${layer}})
      string(LENGTH "${dir}/" n)
      string(SUBSTRING "${inc}" 0 ${n} head)
      if(head STREQUAL "${dir}/")
        set(result ${layer})
      endif()
    endforeach()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE _sources RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.inc)
list(FILTER _sources EXCLUDE REGEX "^(build[^/]*|dist|node_modules|web/node_modules)/")
foreach(src IN LISTS _sources)
  _includes(${SOURCE_DIR}/${src} incs)
  _layer_of("${src}" own)
  foreach(inc IN LISTS incs)
    if(inc MATCHES "(^|/)\\.\\./")
      list(APPEND _faults "${src}: #include \"${inc}\" climbs out of its folder")
      continue()
    endif()
    if(own STREQUAL "")
      continue()
    endif()
    _layer_of("${inc}" theirs)
    if(NOT theirs STREQUAL "" AND NOT theirs IN_LIST _sees_${own})
      list(APPEND _faults "${src}: #include \"${inc}\": the ${own} layer does not use the ${theirs} layer")
    endif()
    if(src MATCHES "^engine/core/.*\\.h$" AND inc MATCHES "^engine/" AND NOT inc MATCHES "^engine/core/")
      list(APPEND _faults "${src}: #include \"${inc}\": a header of engine/core includes only engine/core")
    endif()
  endforeach()
endforeach()

if(_faults)
  list(LENGTH _faults n)
  string(REPLACE ";" "\n  " text "${_faults}")
  message(FATAL_ERROR "${n} include(s) break the layers:\n  ${text}")
endif()
list(LENGTH _sources n)
message(STATUS "includes of ${n} files keep to the layers")
