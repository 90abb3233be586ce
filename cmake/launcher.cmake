# How to run this build's program from another machine's tests: the launcher
# (qemu-user, Wine, node), if the program needs one, and its path. A native test
# build reads this file when configured with -DQUILLORA_PLATFORM_BUILD=<this
# build tree>, and runs its session tables through that command.

# On Windows the C runtime writes each line break as CR LF.
# With tests, the check of the report's numbers against the platform's C
# library, by the same launcher (tests/platform/numbers-check.cmake).
set(platform_command ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:quillora>)
set(numbers_check "")
if(TARGET two_decimals_check)
  set(numbers_check ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:two_decimals_check>)
endif()
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/quillora-platform.cmake CONTENT
"set(QUILLORA_PLATFORM_COMMAND \"${platform_command}\")
set(QUILLORA_PLATFORM_NUMBERS_CHECK \"${numbers_check}\")
set(QUILLORA_PLATFORM_CRLF ${WIN32})
")
