# The release's number: the newest entry of doc/changelog, its one home. It
# is not the program's version. The program calls itself what its banner
# says (the dialogue's own text, which no release number changes). A release
# that changes no byte of the dialogue keeps the banner and gets a number of
# its own (doc/RELEASING.md).
#   include(cmake/release-number.cmake)
#   quillora_release_number(SOURCE_DIR number)   sets number, or stops with
#                                                why the changelog breaks the
#                                                rule (version-numbers.cmake)
# In script mode it prints the number, for the release command:
#   cmake -D SOURCE=. -P cmake/release-number.cmake

include(${CMAKE_CURRENT_LIST_DIR}/version-numbers.cmake)

function(quillora_release_number source out)
  file(STRINGS ${source}/doc/changelog newest LIMIT_COUNT 1)
  if(NOT newest MATCHES "^quillora \\(([^)]*)\\) ")
    message(FATAL_ERROR "doc/changelog begins with \"${newest}\", not a release's entry "
                        "(quillora (NUMBER) ...)")
  endif()
  set(number ${CMAKE_MATCH_1})
  quillora_version_numbers("${number}" numbers)
  if(NOT numbers)
    message(FATAL_ERROR "doc/changelog's newest entry names the release ${number}, which "
                        "is not MAJOR.MINOR, then at most one lowercase letter, then at "
                        "most -N: the form every channel orders alike "
                        "(cmake/version-numbers.cmake)")
  endif()
  set(${out} ${number} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  quillora_release_number(${SOURCE} number)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${number})
endif()
