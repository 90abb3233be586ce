# One preset's download: configured (without tests: its own workflow runs
# them), built and packaged in WORK, then copied into DIST.
#   cmake -D PRESET=... -D SOURCE=... -D WORK=... -D DIST=... -D VERSION=... -P one-download.cmake

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE failed
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(failed)
    message(FATAL_ERROR "${PRESET}: ${ARGN} failed:\n${output}")
  endif()
endfunction()
# What the packaging signs, each program a line (cmake/signing/authenticode.sh).
set(ENV{QUILLORA_SIGNED_LOG} ${WORK}/signed.log)
file(REMOVE ${WORK}/signed.log)

run(${CMAKE_COMMAND} --preset ${PRESET} -B ${WORK} -D QUILLORA_TESTS=OFF)
run(${CMAKE_COMMAND} --build ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/../platforms.cmake)
quillora_kind_of(${PRESET} kind arch)
if(kind STREQUAL "web")
  file(COPY_FILE ${WORK}/quillora.html ${DIST}/quillora-${VERSION}.html)
  file(COPY_FILE ${WORK}/quillora-site.tar.gz ${DIST}/quillora-${VERSION}-site.tar.gz)
  return()
endif()
# What cpack makes is handed out where the kinds table says the kind is
# packaged, as its workflow packages it; the dist tests then miss a download
# that a kind stopped making.
if(NOT PRESET STREQUAL "release")
  quillora_kind_field(${kind} packaged "${arch}" packaged)
  if(NOT packaged)
    return()
  endif()
endif()
file(REMOVE_RECURSE ${WORK}/packages)
run(cpack --config ${WORK}/CPackConfig.cmake -B ${WORK}/packages)
file(GLOB made ${WORK}/packages/*.deb ${WORK}/packages/*.zip ${WORK}/packages/*.exe
     ${WORK}/packages/*.tar.gz)
if(NOT made)
  message(FATAL_ERROR "${PRESET}: cpack made nothing in ${WORK}/packages")
endif()
file(COPY ${made} DESTINATION ${DIST})
if(EXISTS ${WORK}/signed.log)
  file(STRINGS ${WORK}/signed.log signed)
  foreach(line IN LISTS signed)
    message(STATUS "${PRESET}: ${line}")
  endforeach()
endif()
