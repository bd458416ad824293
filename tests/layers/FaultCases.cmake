# SPDX-License-Identifier: MIT
# Runs the include check (IncludeRules.cmake) over a small tree written here, under the build's
# real layer table, and expects it to find exactly the faults the tree holds: each part of the
# engine reaching one it must not, a climbing include, an upper layer reaching one it does not
# use, a header of engine/core leaving it. The allowed includes beside them must pass unremarked.
# Run as: cmake -DWORK=<scratch folder> -DRULES=<build>/layers/rules.cmake -DCHECK=<IncludeRules.cmake> -P FaultCases.cmake
cmake_minimum_required(VERSION 3.20)

# file | what it includes | the fault expected ("" when the include is allowed)
set(_cases
  "engine/render/A.cpp|engine/audio/AudioSource.h|the engine_render layer does not use the engine_audio layer"
  "engine/physics/A.cpp|engine/render/Sprite.h|the engine_physics layer does not use the engine_render layer"
  "engine/platform/A.cpp|engine/core/Engine.h|the engine_platform layer does not use the engine_core layer"
  "engine/core/A.cpp|engine/backend/Backend.h|the engine_core layer does not use the engine_backend layer"
  "engine/core/B.cpp|engine/render/RenderSystem.h|the engine_core layer does not use the engine_render layer"
  "engine/input/A.h|engine/render/Screen.h|the engine_input layer does not use the engine_render layer"
  "engine/audio/A.cpp|engine/anim/Animator.h|the engine_audio layer does not use the engine_anim layer"
  "engine/physics/B.h|engine/audio/AudioSystem.h|the engine_physics layer does not use the engine_audio layer"
  "engine/render/B.cpp|engine/backend/HeadlessBackend.h|the engine_render layer does not use the engine_backend layer"
  "engine/core/C.h|engine/platform/Log.h|a header of engine/core includes only engine/core"
  "board/A.cpp|../gameplay/GameplayController.h|climbs out of its folder"
  "services/A.cpp|data/SavedRecords.h|the services layer does not use the data layer"
  "engine/platform/B.cpp|data/GlobalData.h|the engine_platform layer does not use the data layer"
  "engine/render/C.cpp|engine/input/Input.h|"
  "engine/anim/A.cpp|engine/audio/AudioSource.h|"
  "engine/backend/A.cpp|engine/physics/PhysicsWorld.h|"
  "engine/core/D.cpp|engine/platform/Log.h|"
  "engine/core/E.h|engine/core/Ref.h|"
  "data/A.cpp|engine/render/Sprite.h|"
  "board/B.cpp|engine/backend/Backend.h|")

file(REMOVE_RECURSE ${WORK})
set(_expected 0)
foreach(case IN LISTS _cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 src)
  list(GET parts 1 inc)
  file(WRITE ${WORK}/${src} "#include \"${inc}\"\n")
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK} -DRULES=${RULES} -P ${CHECK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(APPEND out "${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with faults:\n${out}")
endif()

set(_wrong "")
foreach(case IN LISTS _cases)
  string(REPLACE "|" ";" parts "${case}")
  list(LENGTH parts n)
  list(GET parts 0 src)
  list(GET parts 1 inc)
  set(fault "")
  if(n GREATER 2)
    list(GET parts 2 fault)
  endif()
  string(FIND "${out}" "${src}: " at)
  if(fault STREQUAL "")
    if(NOT at EQUAL -1)
      list(APPEND _wrong "${src} (#include \"${inc}\") is allowed, but was reported")
    endif()
  else()
    math(EXPR _expected "${_expected} + 1")
    string(FIND "${out}" "${src}: #include \"${inc}\"" line)
    string(FIND "${out}" "${fault}" what)
    if(line EQUAL -1 OR what EQUAL -1)
      list(APPEND _wrong "${src} (#include \"${inc}\") was not reported as: ${fault}")
    endif()
  endif()
endforeach()
if(NOT out MATCHES "${_expected} include\\(s\\) break the layers")
  list(APPEND _wrong "expected ${_expected} faults in all")
endif()
if(_wrong)
  string(REPLACE ";" "\n  " text "${_wrong}")
  message(FATAL_ERROR "the include check is wrong:\n  ${text}\nits output:\n${out}")
endif()
message(STATUS "the include check found the ${_expected} faults and passed the rest")
