# SPDX-License-Identifier: MIT
# Tests that need tools besides the build's own (an X server, a compositor, a sound server...)
# are registered on every machine and look for what they need as they start (needs.sh): where
# something is missing, ctest reports them skipped rather than leaving them out, and at the end
# of the run lists each skipped test with what it was missing (skipped.sh).

# Where this run's skipped tests are noted, one line each; emptied as each run starts.
set(TARNWICK_SKIPPED_LOG ${CMAKE_BINARY_DIR}/Testing/Temporary/LastTestsSkipped.log)

# add_test_needing(NAME name NEEDS need... COMMAND command [argument...]): add_test, run only
# where each need is here (a program on the PATH, or a file given by its full path).
function(add_test_needing)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "NEEDS;COMMAND")
  add_test(NAME ${arg_NAME}
    COMMAND sh ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/needs.sh --note ${TARNWICK_SKIPPED_LOG} ${arg_NAME}
      ${arg_NEEDS} -- ${arg_COMMAND})
  set_tests_properties(${arg_NAME} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()

# ctest reads this file from the top of the build tree as every run starts.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/CTestCustom.cmake @ONLY CONTENT [[
set(CTEST_CUSTOM_PRE_TEST "\"@CMAKE_COMMAND@\" -E rm -f \"@TARNWICK_SKIPPED_LOG@\"")
set(CTEST_CUSTOM_POST_TEST "sh \"@CMAKE_CURRENT_LIST_DIR@/skipped.sh\" \"@TARNWICK_SKIPPED_LOG@\"")
]])
