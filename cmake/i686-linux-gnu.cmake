# Cross-compiles for Debian i386 with Debian's g++-i686-linux-gnu, and runs the result
# under qemu-user:
#   cmake -S . -B build-i386 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake

set(triple i686-linux-gnu)
set(qemu qemu-i386)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
