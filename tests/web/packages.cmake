# The web tests' JavaScript packages (tests/web/package.json), exactly as
# locked, in this build tree: each tree whose tests use them has its own.
# Sets npm_dir; NODE_PATH=${npm_dir}/node_modules finds them.
find_program(NPM_EXECUTABLE npm REQUIRED)
set(npm_dir ${PROJECT_BINARY_DIR}/npm)
add_custom_command(
  OUTPUT ${npm_dir}/node_modules/.package-lock.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${npm_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/package.json
          ${CMAKE_CURRENT_LIST_DIR}/package-lock.json ${npm_dir}/
  COMMAND ${CMAKE_COMMAND} -E env PUPPETEER_SKIP_DOWNLOAD=1
          ${NPM_EXECUTABLE} ci --prefix ${npm_dir} --no-audit --no-fund
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/package.json ${CMAKE_CURRENT_LIST_DIR}/package-lock.json
  COMMENT "Installing the browser test's JavaScript packages")
add_custom_target(quillora_web_test_packages ALL
                  DEPENDS ${npm_dir}/node_modules/.package-lock.json)
