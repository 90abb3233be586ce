# On 32-bit x86 without SSE2 math (Debian i386's i686 baseline), GCC computes
# doubles in the x87 unit's 80-bit registers and rounds only when it stores.
# The sizing then rounds once where it should round at every step, and about
# one diameter in three comes out one unit in the last place away from every
# other machine's; some of those print differently. Setting the x87 unit to
# double precision for the whole run (-mpc64, which links in a start-up file
# that sets the control word) makes each operation round to a double, as
# everywhere else. Storing through memory (-ffloat-store) is not enough: it
# rounds twice, first to 64 bits and then to 53.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
  return()  # only GCC on 32-bit machines can be in that case
endif()
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_source_compiles([[
#if !defined(__i386__) || defined(__SSE2_MATH__)
#error "doubles are computed as doubles here"
#endif
int main() { return 0; }]] QUILLORA_X87_MATH)
unset(CMAKE_REQUIRED_QUIET)
if(QUILLORA_X87_MATH)
  message(STATUS "Doubles computed in the x87 unit: linking with -mpc64 for double precision")
  target_link_options(quillora_core INTERFACE -mpc64)
endif()
