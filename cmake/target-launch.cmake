# How to run this build's program from another machine's tests: the emulator
# (qemu-user, Wine), if the program needs one, and its path. A native test
# build reads this file when configured with -DQUILLORA_TARGET_BUILD=<this
# build tree>, and runs its session tables through that command.

# On Windows the C runtime writes each line break as CR LF.
set(target_command ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:quillora>)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/quillora-target.cmake CONTENT
"set(QUILLORA_TARGET_COMMAND \"${target_command}\")
set(QUILLORA_TARGET_CRLF ${WIN32})
")
