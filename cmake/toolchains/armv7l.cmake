# 32-bit Arm with hardware floating point, ARMv7 (Debian's armhf; `uname -m`
# prints armv7l on a Raspberry Pi 2 or later running a 32-bit system):
# Debian's g++-arm-linux-gnueabihf builds, qemu-user (qemu-arm) runs the result.
#   cmake -S . -B build-armv7l --toolchain cmake/toolchains/armv7l.cmake

set(triple arm-linux-gnueabihf)
set(qemu qemu-arm)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
