# A test this machine lacks the tools for is left out, with one line that
# says what it needs. Where every test must run (CI: QUILLORA_ALL_TESTS=ON,
# or that variable in the environment), configuring stops there instead, so
# that a package dropped from the list cannot quietly take its tests along.
# The package checks read the same variable from the environment for the
# tools they run (tests/packaging/packaging_test.sh).
set(all_tests_default OFF)
if("$ENV{QUILLORA_ALL_TESTS}" STREQUAL "ON")
  set(all_tests_default ON)
endif()
option(QUILLORA_ALL_TESTS "Stop rather than leave out a test for want of a tool" ${all_tests_default})

function(quillora_leave_out)
  string(JOIN "" text ${ARGV})
  if(QUILLORA_ALL_TESTS)
    message(FATAL_ERROR "${text}")
  endif()
  message(STATUS "${text}")
endfunction()
