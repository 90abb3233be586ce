# Cross-compiles for Debian s390x with Debian's g++-s390x-linux-gnu, and runs the result
# under qemu-user:
#   cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake

set(triple s390x-linux-gnu)
set(qemu qemu-s390x)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
