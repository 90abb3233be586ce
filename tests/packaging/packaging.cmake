# The package tests: what the build hands out, checked for real in a scratch
# folder (see packaging_test.sh for what each check covers). Included by
# cmake/packaging.cmake, after CPack is set up, in every build (they need no
# GoogleTest). A program built for another machine runs through its launcher.
set(package_test bash ${PROJECT_SOURCE_DIR}/tests/packaging/packaging_test.sh)
# Sets OUT true where this machine has what tests/packaging/throwaway_keys.sh needs to
# make keys, and the other programs named.
function(quillora_signing_tools out)
  set(found TRUE)
  foreach(program gpg gpgconf openssl softhsm2-util ${ARGN})
    find_program(QUILLORA_${program}_EXECUTABLE ${program})
    if(NOT QUILLORA_${program}_EXECUTABLE)
      set(found FALSE)
    endif()
  endforeach()
  if(NOT EXISTS /usr/lib/softhsm/libsofthsm2.so)
    set(found FALSE)
  endif()
  execute_process(COMMAND openssl engine pkcs11 OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE no_engine)
  if(no_engine)
    set(found FALSE)
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
set(package_test_args ${PROJECT_BINARY_DIR} ${QUILLORA_RELEASE_NUMBER} ${CMAKE_CROSSCOMPILING_EMULATOR})
if(UNIX AND NOT EMSCRIPTEN AND NOT QUILLORA_PLATFORM_BUILD AND NOT QUILLORA_STATIC)
  add_test(NAME install_into_prefix COMMAND ${package_test} install ${package_test_args})
  # Releases in the same order on every channel: dpkg's, and Windows' numbers.
  find_program(DPKG_EXECUTABLE dpkg)
  if(DPKG_EXECUTABLE)
    add_test(NAME version_order
             COMMAND ${CMAKE_COMMAND} -D SOURCE=${PROJECT_SOURCE_DIR}
                     -P ${PROJECT_SOURCE_DIR}/tests/packaging/version-order.cmake)
    # The next release of the same program, built: the same bytes, a later number.
    if(NOT CMAKE_CROSSCOMPILING)
      add_test(NAME release_raised
               COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/release_raised.sh
                       ${PROJECT_SOURCE_DIR} ${QUILLORA_RELEASE_NUMBER})
      set_tests_properties(release_raised PROPERTIES TIMEOUT 600)
    endif()
  else()
    quillora_leave_out("The order of releases is not checked against dpkg's: that needs dpkg")
  endif()
  # The menu entry opened as a desktop opens it, where this machine can run
  # a program here and has what a desktop would (a terminal, GLib's launcher).
  find_program(GIO_EXECUTABLE gio)
  find_program(XTERM_EXECUTABLE xterm)
  find_program(XDOTOOL_EXECUTABLE xdotool)
  find_program(XVFB_RUN xvfb-run)
  find_program(DBUS_RUN_SESSION dbus-run-session)
  if(NOT CMAKE_CROSSCOMPILING AND GIO_EXECUTABLE AND XTERM_EXECUTABLE AND XDOTOOL_EXECUTABLE
     AND XVFB_RUN AND DBUS_RUN_SESSION)
    add_test(NAME menu_entry COMMAND ${PROJECT_SOURCE_DIR}/tests/support/sealed.sh -s 1024x768x24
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
  quillora_signing_tools(signing_tools 7z osslsigncode)
  if(MAKENSIS_EXECUTABLE AND signing_tools)
    add_test(NAME signed_programs COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/signing_test.sh programs
                                          ${PROJECT_BINARY_DIR} ${QUILLORA_RELEASE_NUMBER})
  else()
    quillora_leave_out("The Windows programs are not signed with throwaway keys: that needs "
                       "makensis (nsis), 7z (p7zip-full), osslsigncode, gpg (gnupg), openssl, "
                       "softhsm2-util (softhsm2) and its PKCS#11 engine (libengine-pkcs11-openssl)")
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
    quillora_signing_tools(signing_tools)
    if(signing_tools)
      add_test(NAME signing_keys COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/signing_test.sh dist
                                         ${PROJECT_SOURCE_DIR})
    else()
      quillora_leave_out("dist is not tried with throwaway keys: that needs gpg (gnupg), openssl, "
                         "softhsm2-util (softhsm2) and its PKCS#11 engine (libengine-pkcs11-openssl)")
    endif()
  endif()
endif()
get_property(package_tests DIRECTORY PROPERTY TESTS)
if(package_tests)
  set_tests_properties(${package_tests} PROPERTIES TIMEOUT 900)
endif()
