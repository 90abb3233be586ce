# x86-64 Linux, with this machine's own compiler (Debian's g++), named as a
# platform like the others so that a static build of it is tested from a native
# build, as the other architectures are.
#   cmake -S . -B build-static-x86_64 --toolchain cmake/toolchains/x86_64.cmake -DQUILLORA_STATIC=ON

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER x86_64-linux-gnu-g++)
