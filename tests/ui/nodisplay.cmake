# SPDX-License-Identifier: MIT
# Runs the program with no display named, then with one that cannot answer (a socket in a
# fresh, empty directory, where no server can listen): each time one line on stderr and exit
# code 1, never a crash.
string(RANDOM LENGTH 12 tag)
set(empty "${CMAKE_CURRENT_BINARY_DIR}/no-display-${tag}")
file(MAKE_DIRECTORY "${empty}")
foreach(display "" "${empty}/X0:0")
  if(display STREQUAL "")
    set(env --unset=DISPLAY)
  else()
    set(env DISPLAY=${display})
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM ${env} ${PROGRAM}
    RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 20)
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines lines)
  if(NOT code STREQUAL "1" OR NOT lines EQUAL 1 OR NOT err MATCHES "^tarnwick: ")
    file(REMOVE_RECURSE "${empty}")
    message(FATAL_ERROR "display '${display}': exit ${code}, stderr:\n${err}")
  endif()
endforeach()
file(REMOVE_RECURSE "${empty}")
