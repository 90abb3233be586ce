# Every platform Quillora is built for besides this machine's own build (the
# release preset): the one list. Each name is a preset that builds, tests and
# packages that platform's download, and has a twin, <name>-tests, that runs
# the native test suite against it through its emulator. The presets are
# written from this list (cmake/target-presets.cmake); the dist workflow and
# CI read it. Adding an architecture: doc/adding-an-architecture.md.
#
#   include(cmake/targets.cmake)   sets quillora_targets and quillora_linux_architectures
#   cmake -P cmake/targets.cmake   prints the targets, one a line

# Linux architectures besides x86-64, each by the name `uname -m` prints there,
# each with a toolchain file cmake/toolchains/<name>.cmake. Each is built as a
# Debian package and as a static program for any Linux.
set(quillora_linux_architectures aarch64 i686 s390x)

set(quillora_targets windows web ${quillora_linux_architectures})
foreach(arch IN ITEMS x86_64 LISTS quillora_linux_architectures)
  list(APPEND quillora_targets static-${arch})
endforeach()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  list(JOIN quillora_targets "\n" lines)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${lines}")
endif()
