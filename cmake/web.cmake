# The web build, from a native build tree: Emscripten builds the WebAssembly
# module into wasm/ (see web-module.cmake), npm brings the terminal and the
# browser test's driver, and the page is put together as one file. The tests
# run the session tables through node and a whole session in headless Chromium.
#   build-web/quillora.js    the program for node
#   build-web/quillora.html  the page, self-contained

find_program(NODE_EXECUTABLE node REQUIRED)
find_program(NPM_EXECUTABLE npm REQUIRED)
find_file(EMSCRIPTEN_TOOLCHAIN_FILE Emscripten.cmake REQUIRED
          PATHS /usr/share/emscripten/cmake/Modules/Platform
                /usr/lib/emscripten/cmake/Modules/Platform)
# Debian's emscripten runs its tools with whatever node is first on PATH; one
# that is not Debian's own finds their modules (acorn) only through NODE_PATH.
set(emscripten_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

include(ExternalProject)
ExternalProject_Add(quillora_wasm
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PROJECT_BINARY_DIR}/wasm
  CONFIGURE_COMMAND ${emscripten_env} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR>
                    -DCMAKE_TOOLCHAIN_FILE=${EMSCRIPTEN_TOOLCHAIN_FILE}
                    -DCMAKE_BUILD_TYPE=MinSizeRel -DQUILLORA_TESTS=OFF
  BUILD_COMMAND ${emscripten_env} ${CMAKE_COMMAND} --build <BINARY_DIR>
                --target quillora quillora_page
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/quillora.js ${PROJECT_BINARY_DIR}/
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${PROJECT_BINARY_DIR}/wasm/quillora_page.js ${PROJECT_BINARY_DIR}/quillora.js)

# The JavaScript packages exactly as locked, in the build tree.
set(npm_dir ${PROJECT_BINARY_DIR}/npm)
add_custom_command(
  OUTPUT ${npm_dir}/node_modules/.package-lock.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${npm_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/package.json
          ${PROJECT_SOURCE_DIR}/web/package-lock.json ${npm_dir}/
  COMMAND ${CMAKE_COMMAND} -E env PUPPETEER_SKIP_DOWNLOAD=1
          ${NPM_EXECUTABLE} ci --prefix ${npm_dir} --no-audit --no-fund
  DEPENDS ${PROJECT_SOURCE_DIR}/web/package.json ${PROJECT_SOURCE_DIR}/web/package-lock.json
  COMMENT "Installing the page's JavaScript packages")

add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/quillora.html
  COMMAND ${NODE_EXECUTABLE} ${PROJECT_SOURCE_DIR}/web/build-page.js
          ${PROJECT_SOURCE_DIR}/web ${PROJECT_BINARY_DIR}/wasm/quillora_page.js
          ${npm_dir}/node_modules ${PROJECT_BINARY_DIR}/quillora.html
  DEPENDS quillora_wasm ${PROJECT_BINARY_DIR}/wasm/quillora_page.js
          ${npm_dir}/node_modules/.package-lock.json
          ${PROJECT_SOURCE_DIR}/web/build-page.js ${PROJECT_SOURCE_DIR}/web/page.html
          ${PROJECT_SOURCE_DIR}/web/page.js ${PROJECT_SOURCE_DIR}/web/page.css
  COMMENT "Putting the page together")
add_custom_target(quillora_web ALL DEPENDS ${PROJECT_BINARY_DIR}/quillora.html)

# The session tables run against the node command like any other build for
# another machine (see tests/CMakeLists.txt).
set(QUILLORA_TARGET_COMMAND ${NODE_EXECUTABLE} ${PROJECT_BINARY_DIR}/quillora.js)
