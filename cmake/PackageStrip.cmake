# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once the package's files are staged and stripped:
# removes the sections Debian's own packaging tools remove as well, the compilers' version notes
# (.comment, .note), from every ELF file staged. CPACK_TOVELIN_STRIP is the strip program.
if(NOT CPACK_TOVELIN_STRIP)
  message(FATAL_ERROR "PackageStrip.cmake: CPACK_TOVELIN_STRIP is not set")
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
      message(FATAL_ERROR "PackageStrip.cmake: strip failed on ${_file}")
    endif()
  endif()
endforeach()
