# Run by cpack once the files are staged (stripped), before they are packed:
# the Windows programs among them signed in place, so that the zip and the
# installer carry signed programs. Only set when a code-signing key is given
# (cpack-options.cmake).

file(GLOB_RECURSE programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.exe)
if(NOT programs)
  message(FATAL_ERROR "No program staged in ${CPACK_TEMPORARY_INSTALL_DIRECTORY} to sign")
endif()
foreach(program IN LISTS programs)
  get_filename_component(name ${program} NAME)
  set(ENV{QUILLORA_SIGNED_AS} "${name} (packed by ${CPACK_GENERATOR})")
  execute_process(
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/authenticode.sh sign ${CPACK_QUILLORA_SIGNED_NAME}
            ${CPACK_QUILLORA_HOMEPAGE} ${program}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${name} could not be signed")
  endif()
endforeach()
unset(ENV{QUILLORA_SIGNED_AS})
