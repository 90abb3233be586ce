# 64-bit RISC-V (Debian's riscv64): Debian's g++-riscv64-linux-gnu builds,
# qemu-user (qemu-riscv64) runs the result.
#   cmake -S . -B build-riscv64 --toolchain cmake/toolchains/riscv64.cmake

set(triple riscv64-linux-gnu)
set(qemu qemu-riscv64)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
