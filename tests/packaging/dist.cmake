# The dist folder's tests: SHA256SUMS holds, and every download is there by
# its name. Included by cmake/dist.cmake, which sets quillora_platforms and
# git_checkout.
enable_testing()
find_program(SHA256SUM sha256sum)
if(SHA256SUM)
  add_test(NAME checksums COMMAND ${SHA256SUM} --check --strict SHA256SUMS
           WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
else()
  quillora_leave_out("SHA256SUMS is not checked: that needs sha256sum (coreutils)")
endif()
# Each platform's downloads, named as its kind's format names them: a wrong name
# or a missing build shows here. A Debian package goes by Debian's name for
# its architecture; dpkg-architecture knows it from the GNU triple.
function(debian_arch_of triple out)
  execute_process(COMMAND dpkg-architecture -qDEB_HOST_ARCH ${triple}
                  OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  set(${out} ${arch} PARENT_SCOPE)
endfunction()
set(name quillora-${QUILLORA_RELEASE_NUMBER})
debian_arch_of("" arch)
set(downloads quillora_${QUILLORA_RELEASE_NUMBER}_${arch}.deb)
foreach(platform IN LISTS quillora_platforms)
  quillora_kind_of(${platform} kind arch)
  if(kind STREQUAL "windows")
    list(APPEND downloads ${name}-win64.zip ${name}-win64-setup.exe)
  elseif(kind STREQUAL "web")
    list(APPEND downloads ${name}.html ${name}-site.tar.gz)
  elseif(kind STREQUAL "static" OR kind STREQUAL "native")
    list(APPEND downloads ${name}-${arch}-linux.tar.gz)
  else()
    quillora_triple_of(${arch} triple)
    debian_arch_of(-t${triple} arch)
    list(APPEND downloads quillora_${QUILLORA_RELEASE_NUMBER}_${arch}.deb)
  endif()
endforeach()
if(git_checkout)
  list(APPEND downloads quillora-${QUILLORA_RELEASE_NUMBER}.tar.gz)
endif()
add_test(NAME every_download COMMAND ${CMAKE_COMMAND} -D DIST=${PROJECT_BINARY_DIR}
         -D VERSION=${QUILLORA_RELEASE_NUMBER} "-D WANT=${downloads}"
         -P ${PROJECT_SOURCE_DIR}/cmake/dist/checksums.cmake)
