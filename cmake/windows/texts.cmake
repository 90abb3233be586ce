# README.txt and LICENSE.txt for Windows, with CR LF line breaks: the Windows
# README (README.txt beside this file) and after it, where mandoc renders it,
# the manual page as plain text, which says what the program does with each
# answer.
#   cmake -D SOURCE=... -D MANUAL=quillora.1 -D OUT=... [-D MANDOC=mandoc] -P texts.cmake

file(READ ${CMAKE_CURRENT_LIST_DIR}/README.txt readme)
if(MANDOC)
  execute_process(COMMAND ${MANDOC} -T ascii -O width=76 ${MANUAL}
                  OUTPUT_VARIABLE manual RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "mandoc could not render ${MANUAL}")
  endif()
  # Bold and underlined letters are overstruck (a letter, a backspace, the
  # letter again or an underscore); plain text keeps the letter alone.
  string(ASCII 8 backspace)
  string(REGEX REPLACE ".${backspace}" "" manual "${manual}")
  string(APPEND readme "\n\nThe manual page\n===============\n\n${manual}")
endif()
file(READ ${SOURCE}/LICENSE license)
foreach(text readme license)
  string(REGEX REPLACE "\n\n+$" "\n" ${text} "${${text}}")
  string(REPLACE "\n" "\r\n" ${text} "${${text}}")
endforeach()
file(WRITE ${OUT}/README.txt "${readme}")
file(WRITE ${OUT}/LICENSE.txt "${license}")
