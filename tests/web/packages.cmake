# The web tests' JavaScript packages (tests/web/package.json). Sets
# test_modules, and npm_path: NODE_PATH=${npm_path} finds them, and in the
# web build the page's bundler too (page_modules, web/CMakeLists.txt), with
# which the tests build their breaks.
include(${PROJECT_SOURCE_DIR}/cmake/npm.cmake)
if(NOT TARGET quillora_test_packages)
  quillora_npm_packages(test ${CMAKE_CURRENT_LIST_DIR})
endif()
set(test_modules ${PROJECT_BINARY_DIR}/npm-test/node_modules)
set(npm_path ${test_modules})
if(page_modules)
  string(APPEND npm_path ":${page_modules}")
endif()
