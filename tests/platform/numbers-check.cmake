# The report's numbers against each platform's own C library (see
# two_decimals_check.cc): built in every build with tests, this machine's and
# every other platform's; the -tests twin runs it through the launcher that
# quillora-platform.cmake names. Included by the top-level CMakeLists.txt.
if(NOT QUILLORA_TESTS)
  return()
endif()
add_executable(two_decimals_check ${CMAKE_CURRENT_LIST_DIR}/two_decimals_check.cc)
target_link_libraries(two_decimals_check PRIVATE quillora_core)
target_include_directories(two_decimals_check PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../support)
if(EMSCRIPTEN)
  # A command for node, its module inside it, as the node command is.
  target_link_options(two_decimals_check PRIVATE -sSINGLE_FILE=1 -sENVIRONMENT=node)
endif()
