# The program as one self-contained file, for any Linux of its architecture:
# the C and C++ libraries linked in, so it needs no loader, no libc and no
# libstdc++ of the machine it runs on. quillora_link_static(target) links a
# target so; the static builds link the program so, and the benchmark its
# static C yardstick (bench/CMakeLists.txt).

if(WIN32 OR EMSCRIPTEN)
  message(FATAL_ERROR "A static link is for Linux builds; the Windows build is self-contained already")
endif()

include(CheckLinkerFlag)
# A static position-independent executable keeps address-space randomisation
# and read-only relocations. glibc provides its start-up file (rcrt1.o) on most
# architectures; where it does not (s390x), the program is linked at a fixed
# address instead.
check_linker_flag(CXX -static-pie QUILLORA_HAVE_STATIC_PIE)
# Start-up is most of what a one-rocket run costs, and a static program
# relocates itself before main: sections nothing uses are left out, and a
# position-independent one's relative relocations are packed (DT_RELR, which
# glibc reads), so there is less to touch. Only where the linker takes them
# without a word.
set(CMAKE_REQUIRED_LINK_OPTIONS -Wl,--fatal-warnings)
check_linker_flag(CXX -Wl,--gc-sections QUILLORA_HAVE_GC_SECTIONS)
check_linker_flag(CXX -Wl,-z,pack-relative-relocs QUILLORA_HAVE_PACKED_RELOCS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)

function(quillora_link_static target)
  # CMake's own PIE flags (-pie or -no-pie, after ours) would undo ours.
  set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE)
  if(QUILLORA_HAVE_STATIC_PIE)
    target_compile_options(${target} PRIVATE -fPIE)
    target_link_options(${target} PRIVATE -static-pie)
  else()
    target_link_options(${target} PRIVATE -static)
  endif()
  if(QUILLORA_HAVE_GC_SECTIONS)
    target_link_options(${target} PRIVATE -Wl,--gc-sections)
  endif()
  if(QUILLORA_HAVE_STATIC_PIE AND QUILLORA_HAVE_PACKED_RELOCS)
    target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
  endif()
endfunction()

if(QUILLORA_STATIC)
  quillora_link_static(quillora)
endif()
