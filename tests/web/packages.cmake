# The web tests' JavaScript packages (tests/web/package.json). Sets
# test_modules, and npm_path: NODE_PATH=${npm_path} finds them, and in the
# web build the page's bundler too (page_modules, web/CMakeLists.txt), with
# which the tests build their breaks.
include(${PROJECT_SOURCE_DIR}/cmake/npm.cmake)
quillora_npm_packages(test ${CMAKE_CURRENT_LIST_DIR})
set(npm_path ${test_modules})
if(page_modules)
  string(APPEND npm_path ":${page_modules}")
endif()
