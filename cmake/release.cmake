# A build for distribution. Nothing here changes what the program does.

# Reproducible: the build's own paths stay out of the binary (debug info,
# and with it the Build ID), so two checkouts build the same bytes.
if(NOT MSVC)
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                      -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()

if(WIN32)
  # A program handed out as a zip: no symbols to ship.
  add_link_options(-s)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # Hardened as Debian builds its packages (dpkg-buildflags with hardening=+all):
  # fortified library calls, stack protector, format checks, a position-
  # independent executable, and relocations made read-only before main.
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security -Wdate-time
                      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  add_link_options(-Wl,-z,relro -Wl,-z,now)

  # The compiler's name and version in .comment say nothing to the user and
  # differ from one build machine to the next.
  # Removed after linking: the C runtime's start-up files bring their own.
  set(QUILLORA_DROP_COMMENT ON)
endif()
