# 64-bit little-endian POWER (Debian's ppc64el): Debian's
# g++-powerpc64le-linux-gnu builds, qemu-user (qemu-ppc64le) runs the result.
#   cmake -S . -B build-ppc64le --toolchain cmake/toolchains/ppc64le.cmake

set(triple powerpc64le-linux-gnu)
set(qemu qemu-ppc64le)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
