# Every download in one folder: each is made by its own preset, in a build
# tree of its own under work/, and copied up beside the others; SHA256SUMS
# lists them all. Nothing here is tested: each preset's own workflow tests its
# build (see the README); this only checks that the folder is whole.
#   cmake --workflow --preset dist

include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
set(stamps)
foreach(preset IN ITEMS release LISTS quillora_targets)
  add_custom_command(
    OUTPUT work/${preset}.done
    COMMAND ${CMAKE_COMMAND} -D PRESET=${preset} -D SOURCE=${PROJECT_SOURCE_DIR}
            -D WORK=${PROJECT_BINARY_DIR}/work/${preset} -D DIST=${PROJECT_BINARY_DIR}
            -D VERSION=${QUILLORA_VERSION} -P ${CMAKE_CURRENT_LIST_DIR}/dist/one-download.cmake
    COMMAND ${CMAKE_COMMAND} -E touch work/${preset}.done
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
if(git_checkout)
  add_custom_command(
    OUTPUT work/source.done
    COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} archive --format=tar.gz
            --prefix=quillora-${QUILLORA_VERSION}/
            -o ${PROJECT_BINARY_DIR}/quillora-${QUILLORA_VERSION}.tar.gz HEAD
    COMMAND ${CMAKE_COMMAND} -E touch work/source.done
    COMMENT "Packing the sources of the commit")
  list(APPEND stamps work/source.done)
else()
  message(STATUS "Not a git checkout: the downloads will not include a source tarball")
endif()

add_custom_command(
  OUTPUT SHA256SUMS
  COMMAND ${CMAKE_COMMAND} -D DIST=${PROJECT_BINARY_DIR} -D VERSION=${QUILLORA_VERSION}
          -P ${CMAKE_CURRENT_LIST_DIR}/dist/checksums.cmake
  DEPENDS ${stamps}
  COMMENT "Listing the checksums of every download")
add_custom_target(dist ALL DEPENDS SHA256SUMS)

enable_testing()
find_program(SHA256SUM sha256sum)
if(SHA256SUM)
  add_test(NAME checksums COMMAND ${SHA256SUM} --check --strict SHA256SUMS
           WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
endif()
# Each target's downloads, named as its kind's format names them: a wrong name
# or a missing build shows here. A Debian package goes by Debian's name for
# its architecture; dpkg-architecture knows it from the GNU triple.
function(debian_arch_of triple out)
  execute_process(COMMAND dpkg-architecture -qDEB_HOST_ARCH ${triple}
                  OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  set(${out} ${arch} PARENT_SCOPE)
endfunction()
set(name quillora-${QUILLORA_VERSION})
debian_arch_of("" arch)
set(downloads quillora_${QUILLORA_VERSION}_${arch}.deb)
foreach(target IN LISTS quillora_targets)
  if(target STREQUAL "windows")
    list(APPEND downloads ${name}-win64.zip ${name}-win64-setup.exe)
  elseif(target STREQUAL "web")
    list(APPEND downloads ${name}.html ${name}-site.tar.gz)
  elseif(target MATCHES "^static-(.*)$")
    list(APPEND downloads ${name}-${CMAKE_MATCH_1}-linux.tar.gz)
  else()
    quillora_triple_of(${target} triple)
    debian_arch_of(-t${triple} arch)
    list(APPEND downloads quillora_${QUILLORA_VERSION}_${arch}.deb)
  endif()
endforeach()
if(git_checkout)
  list(APPEND downloads quillora-${QUILLORA_VERSION}.tar.gz)
endif()
add_test(NAME every_download COMMAND ${CMAKE_COMMAND} -D DIST=${PROJECT_BINARY_DIR}
         -D VERSION=${QUILLORA_VERSION} "-D WANT=${downloads}"
         -P ${CMAKE_CURRENT_LIST_DIR}/dist/checksums.cmake)
