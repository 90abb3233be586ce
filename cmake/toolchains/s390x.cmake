# Debian s390x: Debian's g++-s390x-linux-gnu builds, qemu-user (qemu-s390x) runs the result.
#   cmake -S . -B build-s390x --toolchain cmake/toolchains/s390x.cmake

set(triple s390x-linux-gnu)
set(qemu qemu-s390x)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
