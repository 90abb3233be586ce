# The page's tests, in the web build: the page opened from disk in each
# browser engine and typed into, the site folder served and installed, and the
# page through a screen reader. (The node command is tested like every other
# platform, from web-tests, and so is the page against a real terminal, which
# needs the native program: terminal-test.cmake.)

include(${CMAKE_CURRENT_LIST_DIR}/packages.cmake)

# The page in each browser engine found. --breaks: each scenario must also
# fail on a copy of the page broken on purpose.
include(${PROJECT_SOURCE_DIR}/cmake/browsers.cmake)
foreach(engine IN LISTS QUILLORA_ENGINES)
  add_test(NAME web_page_${engine}
           COMMAND ${QUILLORA_ENGINE_LAUNCHER_${engine}} ${NODE_EXECUTABLE}
                   ${CMAKE_CURRENT_LIST_DIR}/page-test.js ${PROJECT_BINARY_DIR}/quillora.html
                   ${QUILLORA_VERSION} ${QUILLORA_ENGINE_ARGS_${engine}} --breaks)
  # Bounds for a loaded machine with two cores: a passing run takes a
  # quarter of them there.
  set_tests_properties(web_page_${engine} PROPERTIES
    TIMEOUT 1200
    ENVIRONMENT "NODE_PATH=${npm_dir}/node_modules")
  # The site folder served, installed, opened with no network, updated.
  add_test(NAME web_site_${engine}
           COMMAND ${QUILLORA_ENGINE_LAUNCHER_${engine}} ${NODE_EXECUTABLE}
                   ${CMAKE_CURRENT_LIST_DIR}/site-test.js ${PROJECT_BINARY_DIR}/site
                   ${QUILLORA_ENGINE_ARGS_${engine}} --breaks)
  set_tests_properties(web_site_${engine} PROPERTIES
    TIMEOUT 900
    ENVIRONMENT "NODE_PATH=${npm_dir}/node_modules")
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/screen-reader-test.cmake)

# The JavaScript held to its formatter (Prettier, .prettierrc.json) and its
# linter (ESLint, eslint.config.cjs), as the C++ is to clang-format: the
# versions the lock file pins.
set(javascript web/*.js tests/web/*.js tests/web/units/*.js bench/*.js eslint.config.cjs)
add_test(NAME javascript_format
         COMMAND ${npm_dir}/node_modules/.bin/prettier --check ${javascript}
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
add_test(NAME javascript_lint
         COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${npm_dir}/node_modules
                 ${npm_dir}/node_modules/.bin/eslint --max-warnings 0 ${javascript}
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(javascript_format javascript_lint PROPERTIES TIMEOUT 120)
