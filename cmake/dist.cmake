# Every download in one folder: each is made by its own preset, in a build
# tree of its own under work/, and copied up beside the others; SHA256SUMS
# lists them all. Nothing here is tested: each preset's own workflow tests its
# build (see the README); this only checks that the folder is whole.
#   cmake --workflow --preset dist

include(${CMAKE_CURRENT_LIST_DIR}/platforms.cmake)

# The release's keys come from the environment as each build runs, never from
# the cache (doc/BUILDING.md names the settings). They are checked first;
# what each signs is made again when it changes.
set(keys ${PROJECT_BINARY_DIR}/work/openpgp.key ${PROJECT_BINARY_DIR}/work/authenticode.key)
add_custom_target(signing_keys
  COMMAND ${CMAKE_COMMAND} -D WORK=${PROJECT_BINARY_DIR}/work -D DIST=${PROJECT_BINARY_DIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/dist/keys.cmake
  BYPRODUCTS ${keys}
  COMMENT "Checking the release's keys")

set(stamps)
foreach(preset IN ITEMS release LISTS quillora_platforms)
  # The Windows programs carry their signature inside.
  set(signed_with)
  quillora_kind_of(${preset} kind arch)
  if(kind STREQUAL "windows")
    set(signed_with ${PROJECT_BINARY_DIR}/work/authenticode.key)
  endif()
  add_custom_command(
    OUTPUT work/${preset}.done
    COMMAND ${CMAKE_COMMAND} -D PRESET=${preset} -D SOURCE=${PROJECT_SOURCE_DIR}
            -D WORK=${PROJECT_BINARY_DIR}/work/${preset} -D DIST=${PROJECT_BINARY_DIR}
            -D VERSION=${QUILLORA_RELEASE_NUMBER} -P ${CMAKE_CURRENT_LIST_DIR}/dist/one-download.cmake
    COMMAND ${CMAKE_COMMAND} -E touch work/${preset}.done
    DEPENDS ${signed_with}
    COMMENT "Building the download of ${preset}")
  list(APPEND stamps work/${preset}.done)
endforeach()

# The sources of the commit, as git archive packs them: the same commit gives
# the same bytes.
find_package(Git)
set(git_checkout FALSE)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  set(git_checkout TRUE)
endif()
# The downloads are made once per commit: each stamp says it is made, and
# depends on nothing the build can see. So a tree built from another commit
# (before a pull, or a new tag) starts again from nothing rather than hand
# out the other commit's downloads.
if(git_checkout)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(built_from ${PROJECT_BINARY_DIR}/work/built-from)
  set(was "")
  if(EXISTS ${built_from})
    file(READ ${built_from} was)
  endif()
  if(NOT was STREQUAL commit)
    file(GLOB stale ${PROJECT_BINARY_DIR}/work/*.done)
    file(REMOVE ${stale} ${PROJECT_BINARY_DIR}/SHA256SUMS ${PROJECT_BINARY_DIR}/SHA256SUMS.asc)
    file(WRITE ${built_from} "${commit}")
  endif()
endif()
if(git_checkout)
  add_custom_command(
    OUTPUT work/source.done
    COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} archive --format=tar.gz
            --prefix=quillora-${QUILLORA_RELEASE_NUMBER}/
            -o ${PROJECT_BINARY_DIR}/quillora-${QUILLORA_RELEASE_NUMBER}.tar.gz HEAD
    COMMAND ${CMAKE_COMMAND} -E touch work/source.done
    COMMENT "Packing the sources of the commit")
  list(APPEND stamps work/source.done)
else()
  message(STATUS "Not a git checkout: the downloads will not include a source tarball")
endif()

add_custom_command(
  OUTPUT SHA256SUMS
  COMMAND ${CMAKE_COMMAND} -D DIST=${PROJECT_BINARY_DIR} -D VERSION=${QUILLORA_RELEASE_NUMBER}
          -P ${CMAKE_CURRENT_LIST_DIR}/dist/checksums.cmake
  DEPENDS ${stamps} ${keys}
  COMMENT "Listing the checksums of every download")
# The signature of SHA256SUMS, where a release key is given (and none, as
# SHA256SUMS.asc, where it is not): a stamp of its own, so that a signing that
# failed is tried again by the next build.
add_custom_command(
  OUTPUT work/signed.done
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/signing/openpgp.sh sign ${PROJECT_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch work/signed.done
  DEPENDS SHA256SUMS ${keys}
  COMMENT "Signing SHA256SUMS")
add_custom_target(dist ALL DEPENDS work/signed.done)
add_dependencies(dist signing_keys)

include(${PROJECT_SOURCE_DIR}/tests/packaging/dist.cmake)
