# i686 Linux (Debian's i386): Debian's g++-i686-linux-gnu builds, qemu-user
# (qemu-i386) runs the result.
#   cmake -S . -B build-i686 --toolchain cmake/toolchains/i686.cmake

set(triple i686-linux-gnu)
set(qemu qemu-i386)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
