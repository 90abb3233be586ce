# WebAssembly with Debian's Emscripten (package emscripten); node runs the
# result, as the launcher (CMAKE_CROSSCOMPILING_EMULATOR) that Emscripten's own toolchain file sets.
#   cmake -S . -B build-web --toolchain cmake/toolchains/web.cmake

# Debian's emscripten runs its tools with whatever node is first on PATH; one
# that is not Debian's own finds their modules (acorn) only through NODE_PATH,
# at configure time (set here) and at build time (the launchers).
set(ENV{NODE_PATH} /usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
set(CMAKE_AR_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})

foreach(dir /usr/share/emscripten /usr/lib/emscripten)
  if(EXISTS ${dir}/cmake/Modules/Platform/Emscripten.cmake)
    include(${dir}/cmake/Modules/Platform/Emscripten.cmake)
    return()
  endif()
endforeach()
message(FATAL_ERROR "Emscripten's toolchain file not found: install Debian's emscripten")
