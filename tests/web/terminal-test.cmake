# The page against a real terminal: the same generated sessions typed into the
# page, in each browser engine, and into this build's native program on a
# pseudo-terminal, which must be handed the same bytes and show the same
# screen. It needs python3 (for the pseudo-terminal) and strace (to see what
# the program reads), and the page's test packages, installed in this tree.

find_program(PYTHON3_EXECUTABLE python3)
find_program(STRACE_EXECUTABLE strace)
find_program(NODE_EXECUTABLE node)
if(NOT PYTHON3_EXECUTABLE OR NOT STRACE_EXECUTABLE OR NOT NODE_EXECUTABLE)
  quillora_leave_out("The page is not held against a terminal: it needs python3, strace and node")
  return()
endif()
include(${PROJECT_SOURCE_DIR}/cmake/browsers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/packages.cmake)
# Chromium is what most of the page's users have: it gets the most sessions.
set(sessions_chromium 60)
set(sessions_firefox 30)
set(sessions_webkit 30)
foreach(engine IN LISTS QUILLORA_ENGINES)
  add_test(NAME web_terminal_${engine}
           COMMAND ${QUILLORA_ENGINE_LAUNCHER_${engine}} ${NODE_EXECUTABLE}
                   ${CMAKE_CURRENT_LIST_DIR}/terminal-test.js ${QUILLORA_PLATFORM_BUILD}/quillora.html
                   $<TARGET_FILE:quillora> ${QUILLORA_ENGINE_ARGS_${engine}}
                   --sessions ${sessions_${engine}})
  set_tests_properties(web_terminal_${engine} PROPERTIES
    TIMEOUT 600
    ENVIRONMENT "NODE_PATH=${npm_path}")
endforeach()
