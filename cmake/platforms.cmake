# Every platform Quillora is built for besides this machine's own build (the
# release preset): the one list. Each name is a preset that builds, tests and
# packages that platform's download, and has a twin, <name>-tests, that runs
# the native test suite against it through its launcher. The presets are
# written from this list (cmake/platform-presets.cmake); the dist workflow and
# CI read it. Adding an architecture: doc/adding-an-architecture.md.
#
#   include(cmake/platforms.cmake)   sets quillora_platforms, quillora_linux_architectures
#                                  and quillora_static_architectures, and defines
#                                  quillora_kind_of and quillora_triple_of
#   cmake -P cmake/platforms.cmake   prints the platforms, one a line
#   cmake -D KINDS=ON -P cmake/platforms.cmake     prints each platform and its kind
#   cmake -D TRIPLES=ON -P cmake/platforms.cmake   prints the Linux architectures' GNU triples

# Linux architectures besides x86-64, each by the name `uname -m` prints there,
# each with a toolchain file cmake/toolchains/<name>.cmake. Each is built as a
# Debian package and as a static program for any Linux.
set(quillora_linux_architectures aarch64 armv7l i686 ppc64le riscv64 s390x)
# Architectures with a static program only: no Debian port is built for them.
set(quillora_static_architectures armv6l)

set(quillora_platforms windows web ${quillora_linux_architectures})
foreach(arch IN ITEMS x86_64 LISTS quillora_linux_architectures quillora_static_architectures)
  list(APPEND quillora_platforms static-${arch})
endforeach()

# Each kind of platform (quillora_kind_of, below), a row: the hidden preset
# (base-presets.json) its build inherits; its toolchain file, where not the
# one its name gives; the launcher its tests run it with (- for none);
# whether it is packaged; and its display name. <arch> stands for the
# architecture in the name.
# quillora_kind_field reads a row's fields by these names.
set(quillora_kind_fields  inherits     toolchain  launcher   packaged  display)
set(quillora_kind_windows cross        -          Wine       ON        "64-bit Windows, mingw-w64")
set(quillora_kind_web     webassembly  -          node       OFF       "WebAssembly: node command and page")
set(quillora_kind_linux   cross        -          qemu-user  ON        "Linux <arch>, as a Debian package")
set(quillora_kind_static  static       <arch>     qemu-user  ON        "Any <arch> Linux, static")
set(quillora_kind_native  static       <arch>     -          ON        "Any <arch> Linux, static")

# One field of a kind's row, by its name in quillora_kind_fields: sets
# ${out}, with <arch> in it made arch.
function(quillora_kind_field kind field arch out)
  list(FIND quillora_kind_fields ${field} at)
  if(at LESS 0)
    message(FATAL_ERROR "a kind has no field ${field}: it has ${quillora_kind_fields}")
  endif()
  list(GET quillora_kind_${kind} ${at} value)
  string(REPLACE "<arch>" "${arch}" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The kind of a platform, said here alone: every place that treats kinds
# apart asks this. native (static-x86_64: this machine's own, run as it is),
# static (a static program for another Linux architecture), linux (a Debian
# package for another architecture), windows or web. Sets ${kind_out}, and
# ${arch_out} to the architecture where the kind has one ("" otherwise).
function(quillora_kind_of platform kind_out arch_out)
  if(platform MATCHES "^static-(.*)$")
    set(arch ${CMAKE_MATCH_1})
    set(kind static)
    if(arch STREQUAL "x86_64")
      set(kind native)
    endif()
  elseif(platform STREQUAL "windows" OR platform STREQUAL "web")
    set(kind ${platform})
    set(arch "")
  else()
    set(kind linux)
    set(arch ${platform})
  endif()
  set(${kind_out} ${kind} PARENT_SCOPE)
  set(${arch_out} ${arch} PARENT_SCOPE)
endfunction()

# The GNU triple of a Linux architecture (aarch64-linux-gnu), as its toolchain
# file sets it: it names Debian's cross compiler (g++-<triple>) and tells
# dpkg-architecture which Debian architecture it is.
function(quillora_triple_of arch out)
  file(STRINGS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/toolchains/${arch}.cmake line
       REGEX "^set\\(triple [^)]+\\)$")
  string(REGEX REPLACE "^set\\(triple ([^)]+)\\)$" "\\1" triple "${line}")
  set(${out} ${triple} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  set(lines ${quillora_platforms})
  if(KINDS)
    set(lines)
    foreach(platform IN LISTS quillora_platforms)
      quillora_kind_of(${platform} kind arch)
      list(APPEND lines "${platform} ${kind}")
    endforeach()
  elseif(TRIPLES)
    set(lines)
    foreach(arch IN LISTS quillora_linux_architectures quillora_static_architectures)
      quillora_triple_of(${arch} triple)
      list(APPEND lines ${triple})
    endforeach()
  endif()
  list(JOIN lines "\n" lines)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${lines}")
endif()
