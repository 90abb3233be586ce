# The package tests: what the build hands out, checked for real in a scratch
# folder (see packaging_test.sh for what each check covers). Included by
# cmake/packaging.cmake, after CPack is set up, in every build (they need no
# GoogleTest). A program built for another machine runs through its launcher.
set(package_test bash ${PROJECT_SOURCE_DIR}/tests/packaging_test.sh)
set(package_test_args ${PROJECT_BINARY_DIR} ${QUILLORA_VERSION} ${CMAKE_CROSSCOMPILING_EMULATOR})
if(UNIX AND NOT EMSCRIPTEN AND NOT QUILLORA_PLATFORM_BUILD AND NOT QUILLORA_STATIC)
  add_test(NAME install_into_prefix COMMAND ${package_test} install ${package_test_args})
  # The menu entry opened as a desktop opens it, where this machine can run
  # a program here and has what a desktop would (a terminal, GLib's launcher).
  find_program(GIO_EXECUTABLE gio)
  find_program(XTERM_EXECUTABLE xterm)
  find_program(XDOTOOL_EXECUTABLE xdotool)
  find_program(XVFB_RUN xvfb-run)
  find_program(DBUS_RUN_SESSION dbus-run-session)
  if(NOT CMAKE_CROSSCOMPILING AND GIO_EXECUTABLE AND XTERM_EXECUTABLE AND XDOTOOL_EXECUTABLE
     AND XVFB_RUN AND DBUS_RUN_SESSION)
    add_test(NAME menu_entry COMMAND ${PROJECT_SOURCE_DIR}/tests/sealed.sh -s 1024x768x24
                                     ${package_test} menu ${package_test_args})
  elseif(NOT CMAKE_CROSSCOMPILING)
    quillora_leave_out("The menu entry is not opened as a desktop opens it: that needs gio "
                       "(libglib2.0-bin), xterm, xdotool, xvfb-run and dbus-run-session")
  endif()
endif()
if(QUILLORA_RELEASE AND WIN32)
  add_test(NAME zip_package COMMAND ${package_test} zip ${package_test_args})
  find_program(WINE_EXECUTABLE wine)
  if(MAKENSIS_EXECUTABLE AND WINE_EXECUTABLE)
    add_test(NAME windows_installer COMMAND ${package_test} installer ${package_test_args})
  else()
    quillora_leave_out("The Windows installer is not built and run: that needs makensis (nsis) and wine")
  endif()
elseif(QUILLORA_STATIC)
  add_test(NAME static_tarball COMMAND ${package_test} tar ${package_test_args})
elseif(QUILLORA_RELEASE AND NOT EMSCRIPTEN)
  find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(DPKG_SHLIBDEPS)
    add_test(NAME debian_package COMMAND ${package_test} deb ${package_test_args})
  else()
    quillora_leave_out("The Debian package is not built and checked: that needs "
                       "dpkg-shlibdeps (dpkg-dev)")
  endif()
  if(NOT CMAKE_CROSSCOMPILING)
    add_test(NAME source_dates COMMAND ${package_test} dates ${package_test_args})
  endif()
endif()
get_property(package_tests DIRECTORY PROPERTY TESTS)
if(package_tests)
  set_tests_properties(${package_tests} PROPERTIES TIMEOUT 900)
endif()
