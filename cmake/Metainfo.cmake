# SPDX-License-Identifier: MIT
# The AppStream data and its screenshot list.
#
# Included (by Install.cmake) for tovelin_read_screenshots(); run as a script at build time to
# write the AppStream data from its template:
#   cmake -DTEMPLATE=in -DOUTPUT=out -DSHOTS=screenshots.txt -DAPP_ID=id -DVERSION=x.y.z
#         [-DSCREENSHOT_URL=https://...] -P Metainfo.cmake
# The screenshots are listed only with a SCREENSHOT_URL: AppStream takes web addresses only.

# Reads SHOTS_FILE ("name | game options | caption" a line, '#' comments) into the list
# OUT_NAMES, and sets TOVELIN_SHOT_<name>_ARGS (a list) and TOVELIN_SHOT_<name>_CAPTION.
function(tovelin_read_screenshots shots_file out_names)
  file(STRINGS "${shots_file}" lines REGEX "^[^#]")
  set(names)
  foreach(line IN LISTS lines)
    string(REPLACE "|" ";" fields "${line}")
    list(LENGTH fields count)
    if(NOT count EQUAL 3)
      message(FATAL_ERROR "${shots_file}: not 'name | options | caption': ${line}")
    endif()
    list(GET fields 0 name)
    list(GET fields 1 args)
    list(GET fields 2 caption)
    string(STRIP "${name}" name)
    string(STRIP "${args}" args)
    string(STRIP "${caption}" caption)
    separate_arguments(args UNIX_COMMAND "${args}")
    set(TOVELIN_SHOT_${name}_ARGS "${args}" PARENT_SCOPE)
    set(TOVELIN_SHOT_${name}_CAPTION "${caption}" PARENT_SCOPE)
    list(APPEND names "${name}")
  endforeach()
  set(${out_names} "${names}" PARENT_SCOPE)
endfunction()

function(tovelin_xml_escape text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(var TEMPLATE OUTPUT SHOTS APP_ID VERSION)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "Metainfo.cmake: -D${var}=... is missing")
    endif()
  endforeach()
  set(TOVELIN_METAINFO_SCREENSHOTS "")
  if(SCREENSHOT_URL)
    tovelin_read_screenshots("${SHOTS}" names)
    string(REGEX REPLACE "/+$" "" base "${SCREENSHOT_URL}")
    set(type "default")
    foreach(name IN LISTS names)
      tovelin_xml_escape("${TOVELIN_SHOT_${name}_CAPTION}" caption)
      tovelin_xml_escape("${base}/${name}.png" url)
      string(APPEND TOVELIN_METAINFO_SCREENSHOTS
        "    <screenshot type=\"${type}\">\n"
        "      <caption>${caption}</caption>\n"
        "      <image type=\"source\" width=\"540\" height=\"960\">${url}</image>\n"
        "    </screenshot>\n")
      set(type "extra")
    endforeach()
    set(TOVELIN_METAINFO_SCREENSHOTS "  <screenshots>\n${TOVELIN_METAINFO_SCREENSHOTS}  </screenshots>\n")
  endif()
  set(TOVELIN_APP_ID "${APP_ID}")
  set(PROJECT_VERSION "${VERSION}")
  configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
endif()
