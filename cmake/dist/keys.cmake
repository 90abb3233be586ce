# The release's keys, as the environment gives them, checked before any
# download is built: a wrong setting stops dist at once, with nothing made.
# WORK/openpgp.key and WORK/authenticode.key say what signs (a fingerprint,
# or none), each rewritten only when that changes, so that the downloads it
# signs are made again. A change also drops DIST's checksums and signature:
# until they are written again, the folder is never taken for a release.
#   cmake -D WORK=... -D DIST=... -P keys.cmake

foreach(kind openpgp authenticode)
  execute_process(
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../signing/${kind}.sh check
    OUTPUT_VARIABLE state OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_VARIABLE problem ERROR_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${problem}")
  endif()
  set(was "")
  if(EXISTS ${WORK}/${kind}.key)
    file(READ ${WORK}/${kind}.key was)
  endif()
  if(NOT was STREQUAL state)
    file(WRITE ${WORK}/${kind}.key "${state}")
    file(REMOVE ${DIST}/SHA256SUMS ${DIST}/SHA256SUMS.asc ${DIST}/quillora-signing-key.asc)
  endif()
  set(${kind} ${state})
endforeach()
if(openpgp STREQUAL "none" AND authenticode STREQUAL "none")
  message(STATUS "Nothing is signed: no release keys are given (doc/BUILDING.md)")
else()
  if(NOT openpgp STREQUAL "none")
    message(STATUS "SHA256SUMS is signed with the OpenPGP key ${openpgp}")
  endif()
  if(NOT authenticode STREQUAL "none")
    message(STATUS "The Windows programs are signed with the certificate whose SHA-256 "
                   "fingerprint is ${authenticode}")
  endif()
endif()
