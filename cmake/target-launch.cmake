# How to run this build's program from another machine's tests: the emulator
# (qemu-user, Wine), if the program needs one, and its path. A native test
# build reads this file when configured with -DQUILLORA_TARGET_BUILD=<this
# build tree>, and runs its session tables through that command.

if(WIN32)
  set(crlf ON)  # the C runtime writes each line break as CR LF
else()
  set(crlf OFF)
endif()
set(command ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:quillora>)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/quillora-target.cmake CONTENT
"set(QUILLORA_TARGET_COMMAND \"${command}\")
set(QUILLORA_TARGET_CRLF ${crlf})
")
