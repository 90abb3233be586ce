# The WebAssembly builds, made by Emscripten from the same sources: quillora.js,
# a command for node, and quillora_page.js, the module the web page embeds.
# Both carry the module inline (no separate .wasm to fetch) and use Asyncify,
# so that a read can wait for the page's terminal without blocking the page.

set(web_options -sASYNCIFY -sSINGLE_FILE=1 -sFILESYSTEM=0)
target_link_options(quillora PRIVATE ${web_options} -sENVIRONMENT=node
                    --pre-js ${PROJECT_SOURCE_DIR}/web/node-console.js)
set_property(TARGET quillora APPEND PROPERTY LINK_DEPENDS
             ${PROJECT_SOURCE_DIR}/web/node-console.js)

add_executable(quillora_page src/main.cc)
target_link_libraries(quillora_page PRIVATE quillora_core)
target_link_options(quillora_page PRIVATE ${web_options} -sENVIRONMENT=web
                    -sMODULARIZE=1 -sEXPORT_NAME=createQuillora)
