# The page through a real screen reader: Orca (Debian's orca) listening over
# AT-SPI while the session is typed as real key events (xdotool), on a display
# (xvfb-run) and a session bus (dbus-run-session) of the test's own. Chromium
# and Firefox: the engines Orca reads web pages in. Included by the web
# build, where the page and its test packages are.

find_program(ORCA_EXECUTABLE orca)
find_program(XDOTOOL_EXECUTABLE xdotool)
find_program(DBUS_RUN_SESSION dbus-run-session)
if(NOT ORCA_EXECUTABLE OR NOT XDOTOOL_EXECUTABLE OR NOT DBUS_RUN_SESSION OR NOT XVFB_RUN
   OR NOT EXISTS /usr/libexec/at-spi-bus-launcher)
  message(STATUS "The page is not heard through a screen reader: it needs orca, xdotool, "
                 "dbus-run-session (dbus-daemon), xvfb-run and at-spi2-core")
  return()
endif()
foreach(engine IN LISTS QUILLORA_ENGINES)
  if(NOT engine MATCHES "^(chromium|firefox)$")
    continue()
  endif()
  add_test(NAME web_screen_reader_${engine}
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" ${DBUS_RUN_SESSION} --
                   ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/screen-reader-test.js
                   ${PROJECT_BINARY_DIR}/quillora.html ${QUILLORA_ENGINE_ARGS_${engine}}
                   ${ORCA_EXECUTABLE} --breaks)
  # One screen reader at a time: a second Orca replaces the first.
  set_tests_properties(web_screen_reader_${engine} PROPERTIES
    TIMEOUT 600
    RESOURCE_LOCK orca
    ENVIRONMENT "NODE_PATH=${npm_dir}/node_modules")
endforeach()
