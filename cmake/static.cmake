# The program as one self-contained file, for any Linux of its architecture:
# the C and C++ libraries linked in, so it needs no loader, no libc and no
# libstdc++ of the machine it runs on.

if(WIN32 OR EMSCRIPTEN)
  message(FATAL_ERROR "QUILLORA_STATIC is for Linux builds; the Windows build is self-contained already")
endif()

# A static position-independent executable keeps address-space randomisation
# and read-only relocations. glibc provides its start-up file (rcrt1.o) on most
# architectures; where it does not (s390x), the program is linked at a fixed
# address instead.
include(CheckLinkerFlag)
check_linker_flag(CXX -static-pie QUILLORA_HAVE_STATIC_PIE)
# CMake's own PIE flags (-pie or -no-pie, after ours) would undo ours.
set_property(TARGET quillora PROPERTY POSITION_INDEPENDENT_CODE)
if(QUILLORA_HAVE_STATIC_PIE)
  target_compile_options(quillora PRIVATE -fPIE)
  target_link_options(quillora PRIVATE -static-pie)
else()
  target_link_options(quillora PRIVATE -static)
endif()

# Start-up is most of what a one-rocket run costs, and a static program
# relocates itself before main: sections nothing uses are left out, and a
# position-independent one's relative relocations are packed (DT_RELR, which
# glibc reads), so there is less to touch. Only where the linker takes them
# without a word.
set(CMAKE_REQUIRED_LINK_OPTIONS -Wl,--fatal-warnings)
check_linker_flag(CXX -Wl,--gc-sections QUILLORA_HAVE_GC_SECTIONS)
check_linker_flag(CXX -Wl,-z,pack-relative-relocs QUILLORA_HAVE_PACKED_RELOCS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(QUILLORA_HAVE_GC_SECTIONS)
  target_link_options(quillora PRIVATE -Wl,--gc-sections)
endif()
if(QUILLORA_HAVE_STATIC_PIE AND QUILLORA_HAVE_PACKED_RELOCS)
  target_link_options(quillora PRIVATE -Wl,-z,pack-relative-relocs)
endif()
