# JavaScript packages from npm, exactly as a folder's package-lock.json pins
# them, installed into this build tree: each tree that needs them has its own.
#   quillora_npm_packages(NAME FOLDER)
# installs FOLDER/package.json's packages by the target quillora_NAME_packages
# and sets NAME_modules, in the caller's scope, to their node_modules folder
# (for NODE_PATH, or .bin/ for their commands). Called again for the same
# NAME, it only sets NAME_modules.
include_guard(GLOBAL)
find_program(NPM_EXECUTABLE npm REQUIRED)

function(quillora_npm_packages name folder)
  set(prefix ${PROJECT_BINARY_DIR}/npm-${name})
  set(${name}_modules ${prefix}/node_modules PARENT_SCOPE)
  if(TARGET quillora_${name}_packages)
    return()
  endif()
  add_custom_command(
    OUTPUT ${prefix}/node_modules/.package-lock.json
    COMMAND ${CMAKE_COMMAND} -E make_directory ${prefix}
    COMMAND ${CMAKE_COMMAND} -E copy ${folder}/package.json ${folder}/package-lock.json ${prefix}/
    # Nothing downloads a browser of its own: the tests use Debian's.
    COMMAND ${CMAKE_COMMAND} -E env PUPPETEER_SKIP_DOWNLOAD=1
            ${NPM_EXECUTABLE} ci --prefix ${prefix} --no-audit --no-fund
    DEPENDS ${folder}/package.json ${folder}/package-lock.json
    COMMENT "Installing the JavaScript packages of ${folder}")
  add_custom_target(quillora_${name}_packages ALL DEPENDS ${prefix}/node_modules/.package-lock.json)
endfunction()
