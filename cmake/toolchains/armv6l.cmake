# 32-bit Arm as the first Raspberry Pis and the Zero have it, ARMv6 (`uname -m`
# prints armv6l there). Debian's armhf programs need ARMv7 and die on these
# with an illegal instruction, so the static program is built with Debian's
# armel compiler (g++-arm-linux-gnueabi, code for ARMv5TE, which every ARMv6
# runs) and tested on the Pi 1's own processor, qemu-arm's arm1176.
#   cmake -S . -B build-static-armv6l --toolchain cmake/toolchains/armv6l.cmake -DQUILLORA_STATIC=ON

set(triple arm-linux-gnueabi)
set(qemu qemu-arm -cpu arm1176)
set(CMAKE_SYSTEM_PROCESSOR armv6l)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
