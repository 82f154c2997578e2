# SPDX-License-Identifier: MIT
# Runs the finished program with no display of any kind: --help and --version answer on stdout
# and end with 0, an unknown option or a bad seed says so in one line on stderr and ends with 2,
# a good seed is taken (the program goes on to open its window, and finds no display), and a
# window system that cannot start ends with 1 and one line that says why, even where a library
# of the window system's has said something first.
function(run expect_code)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            ${PROGRAM} ${ARGN}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  if(NOT code STREQUAL "${expect_code}")
    message(FATAL_ERROR "${ARGN}: exit ${code}, expected ${expect_code}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

run(0 --version)
if(NOT out STREQUAL "tarnwick ${VERSION}\n" OR NOT err STREQUAL "")
  message(FATAL_ERROR "--version printed:\n${out}\nstderr:\n${err}")
endif()

run(0 --help)
if(NOT out MATCHES "^Usage: tarnwick" OR NOT err STREQUAL "")
  message(FATAL_ERROR "--help printed:\n${out}\nstderr:\n${err}")
endif()

# A mistake: exit 2, nothing on stdout and one line on stderr that begins with `start`.
function(expect_mistake start)
  run(2 ${ARGN})
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines lines)
  if(NOT out STREQUAL "" OR NOT lines EQUAL 1 OR NOT err MATCHES "^${start}")
    message(FATAL_ERROR "${ARGN} printed:\n${out}\nstderr:\n${err}")
  endif()
endfunction()

expect_mistake("tarnwick: unknown option '--bogus'" --bogus)
foreach(seed abc 4294967296 -1)
  expect_mistake("tarnwick: the seed must be a whole number" --seed ${seed})
endforeach()

run(1 --seed 7)
if(NOT err MATCHES "^tarnwick: cannot open the game window: no display is set")
  message(FATAL_ERROR "--seed 7 printed:\n${out}\nstderr:\n${err}")
endif()

# A window system that cannot start: exit 1, nothing on stdout, and one line on stderr that
# matches `pattern`, whatever the window system's own libraries said meanwhile.
function(expect_cannot_open pattern)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${ARGN} ${PROGRAM}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines lines)
  if(NOT code STREQUAL "1" OR NOT lines EQUAL 1 OR NOT out STREQUAL ""
     OR NOT err MATCHES "^tarnwick: cannot open the game window: ${pattern}")
    message(FATAL_ERROR "${ARGN}: exit ${code}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
endfunction()

# A platform that does not exist is not a missing display: the one line says what Qt said.
expect_cannot_open("[^\n]*platform plugin \"bogus\""
  --unset=DISPLAY --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=bogus)
# Wayland with nowhere to find the compositor's socket: libwayland says why before Qt does, and
# its reason is the one line's.
expect_cannot_open("XDG_RUNTIME_DIR is invalid or not set in the environment"
  --unset=DISPLAY --unset=XDG_RUNTIME_DIR QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=tarnwick-none)
