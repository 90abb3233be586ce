# What every Linux cross build shares: Debian's cross compiler for `triple`
# (package g++-<triple>), the platform's libraries under /usr/<triple>, and
# qemu-user to run what is built (package qemu-user). A toolchain file sets
# `triple`, `qemu` and CMAKE_SYSTEM_PROCESSOR, then includes this one.

set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -L points the launcher (qemu-user) at the platform's dynamic loader and libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu} -L /usr/${triple})
