# The page through a real screen reader: Orca (Debian's orca) listening over
# AT-SPI while the session is typed as real key events (xdotool), in a desktop
# of the test's own (tests/support/sealed.sh: its own processes, display and session
# bus), so that it neither stops nor is stopped by the user's own screen
# reader, and leaves nothing running. Chromium and Firefox: the engines Orca
# reads web pages in. Included by the web build, where the page and its test
# packages are.

find_program(ORCA_EXECUTABLE orca)
find_program(XDOTOOL_EXECUTABLE xdotool)
find_program(DBUS_RUN_SESSION dbus-run-session)
find_program(UNSHARE_EXECUTABLE unshare)
if(NOT ORCA_EXECUTABLE OR NOT XDOTOOL_EXECUTABLE OR NOT DBUS_RUN_SESSION OR NOT XVFB_RUN
   OR NOT UNSHARE_EXECUTABLE OR NOT EXISTS /usr/libexec/at-spi-bus-launcher)
  quillora_leave_out("The page is not heard through a screen reader: it needs orca, xdotool, "
                     "dbus-run-session (dbus-daemon), xvfb-run, unshare and at-spi2-core")
  return()
endif()
set(sealed ${PROJECT_SOURCE_DIR}/tests/support/sealed.sh)
execute_process(COMMAND ${sealed} true RESULT_VARIABLE sealed_result OUTPUT_QUIET ERROR_QUIET)
if(NOT sealed_result EQUAL 0)
  quillora_leave_out("The page is not heard through a screen reader: this machine cannot give "
                     "the test a process namespace of its own (unshare --pid)")
  return()
endif()
foreach(engine IN LISTS QUILLORA_ENGINES)
  if(NOT engine MATCHES "^(chromium|firefox)$")
    continue()
  endif()
  add_test(NAME web_screen_reader_${engine}
           COMMAND ${sealed} ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/screen-reader-test.js
                   ${PROJECT_BINARY_DIR}/quillora.html ${QUILLORA_ENGINE_ARGS_${engine}}
                   ${ORCA_EXECUTABLE} --breaks)
  set_tests_properties(web_screen_reader_${engine} PROPERTIES
    TIMEOUT 600
    ENVIRONMENT "NODE_PATH=${npm_path}")
endforeach()
