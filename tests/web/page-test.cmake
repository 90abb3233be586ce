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
                   ${QUILLORA_ENGINE_ARGS_${engine}} --breaks)
  # Bounds for a loaded machine with two cores: a passing run takes a
  # quarter of them there.
  set_tests_properties(web_page_${engine} PROPERTIES
    TIMEOUT 1200
    ENVIRONMENT "NODE_PATH=${npm_path}")
  # The site folder served, installed, opened with no network, updated.
  add_test(NAME web_site_${engine}
           COMMAND ${QUILLORA_ENGINE_LAUNCHER_${engine}} ${NODE_EXECUTABLE}
                   ${CMAKE_CURRENT_LIST_DIR}/site-test.js ${PROJECT_BINARY_DIR}/site
                   ${QUILLORA_ENGINE_ARGS_${engine}} --breaks)
  set_tests_properties(web_site_${engine} PROPERTIES
    TIMEOUT 900
    ENVIRONMENT "NODE_PATH=${npm_path}")
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/screen-reader-test.cmake)
