# SPDX-License-Identifier: MIT
# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once the package's files are staged and stripped:
# removes the sections Debian's own packaging tools remove as well, the compilers' version notes
# (.comment, .note), from every ELF file staged, and adds the package's lintian overrides (a
# file of the package only: `make install` leaves it out). CPACK_TOVELIN_STRIP is the strip
# program, CPACK_TOVELIN_LINTIAN_OVERRIDES the overrides.
if(NOT CPACK_TOVELIN_STRIP OR NOT CPACK_TOVELIN_LINTIAN_OVERRIDES)
  message(FATAL_ERROR "PackageStage.cmake: CPACK_TOVELIN_STRIP or CPACK_TOVELIN_LINTIAN_OVERRIDES is not set")
endif()
file(GLOB_RECURSE _staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(_file IN LISTS _staged)
  if(IS_SYMLINK "${_file}")
    continue()
  endif()
  file(READ "${_file}" _magic LIMIT 4 HEX)
  if(_magic STREQUAL "7f454c46")
    execute_process(COMMAND "${CPACK_TOVELIN_STRIP}" --remove-section=.comment --remove-section=.note "${_file}"
      RESULT_VARIABLE _result)
    if(NOT _result EQUAL 0)
      message(FATAL_ERROR "PackageStage.cmake: strip failed on ${_file}")
    endif()
  endif()
endforeach()

file(MAKE_DIRECTORY "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/lintian/overrides")
configure_file("${CPACK_TOVELIN_LINTIAN_OVERRIDES}" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/lintian/overrides/tovelin"
  COPYONLY)
