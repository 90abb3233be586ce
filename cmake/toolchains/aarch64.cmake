# aarch64 Linux (Debian's arm64): Debian's g++-aarch64-linux-gnu builds,
# qemu-user (qemu-aarch64) runs the result.
#   cmake -S . -B build-aarch64 --toolchain cmake/toolchains/aarch64.cmake

set(triple aarch64-linux-gnu)
set(qemu qemu-aarch64)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
