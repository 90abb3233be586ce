# How to run this build's program from another machine's tests: the launcher
# (qemu-user, Wine, node), if the program needs one, and its path. A native test
# build reads this file when configured with -DQUILLORA_PLATFORM_BUILD=<this
# build tree>, and runs its session tables through that command.

# On Windows the C runtime writes each line break as CR LF.
set(platform_command ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:quillora>)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/quillora-platform.cmake CONTENT
"set(QUILLORA_PLATFORM_COMMAND \"${platform_command}\")
set(QUILLORA_PLATFORM_CRLF ${WIN32})
")
