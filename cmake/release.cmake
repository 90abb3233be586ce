# A build for distribution, applied to the program's own targets. Nothing here
# changes what the program does.

# Reproducible: the build's own paths stay out of the binary (debug info,
# and with it the Build ID), so two checkouts build the same bytes.
target_compile_options(quillora_core PUBLIC -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                       -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)

if(WIN32)
  # A program handed out as a zip: no symbols to ship.
  target_link_options(quillora PRIVATE -s)
elseif(NOT EMSCRIPTEN)
  # Hardened as Debian builds its packages (dpkg-buildflags with hardening=+all):
  # fortified library calls, stack protector, format checks, a position-
  # independent executable, and relocations made read-only before main.
  target_compile_options(quillora_core PUBLIC
    -fstack-protector-strong -Wformat -Werror=format-security -Wdate-time
    $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  include(CheckPIESupported)
  check_pie_supported()
  set_target_properties(quillora_core quillora PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_options(quillora PRIVATE -Wl,-z,relro -Wl,-z,now)
  # The package test reads the flags each source was compiled with.
  set_target_properties(quillora_core quillora PROPERTIES EXPORT_COMPILE_COMMANDS ON)

  # The compiler's name and version in .comment say nothing to the user and
  # differ from one build machine to the next. Removed after linking: the C
  # runtime's start-up files bring their own.
  add_custom_command(TARGET quillora POST_BUILD
                     COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:quillora>)
endif()
