# Every mention of the project's address, in the docs and in what the build
# makes of its templates, is the one cmake/address.cmake sets: the forge's
# repository (or a page under it) or the app's address. Any web address that
# names quillora counts as a mention, so an address made up elsewhere (such
# as a .invalid one) fails too. The README, the manual page and the software
# centre's listing must each give the address. (The installer's help link is
# checked where the installer runs, by windows_installer.)
#   cmake -D SOURCE=... -D BUILD=... -P project-address.cmake
include(${SOURCE}/cmake/address.cmake)

file(GLOB docs ${SOURCE}/README.md ${SOURCE}/doc/* ${SOURCE}/cmake/windows/* ${SOURCE}/cmake/static/*
     ${SOURCE}/cmake/desktop/* ${SOURCE}/web/page.html ${SOURCE}/.github/workflows/*)
file(GLOB built ${BUILD}/quillora.1 ${BUILD}/desktop/*.metainfo.xml)
set(must_name ${SOURCE}/README.md ${BUILD}/quillora.1)
if(UNIX AND EXISTS ${BUILD}/desktop)
  list(APPEND must_name ${built})
endif()

set(problems "")
set(count 0)
foreach(file IN LISTS docs built)
  file(READ ${file} text)
  string(REGEX MATCHALL "https?://[^] \t\n<>()\"'`*]*[Qq][Uu][Ii][Ll][Ll][Oo][Rr][Aa][^] \t\n<>()\"'`*]*"
         mentions "${text}")
  foreach(mention IN LISTS mentions)
    math(EXPR count "${count} + 1")
    string(REGEX REPLACE "[.,;:]$" "" mention "${mention}")
    string(FIND "${mention}/" "${QUILLORA_ADDRESS}/" at_forge)
    string(FIND "${mention}" "${QUILLORA_APP_ADDRESS}" at_app)
    if(NOT at_forge EQUAL 0 AND NOT at_app EQUAL 0)
      string(APPEND problems "${file}: ${mention} is not the project's address "
                             "(${QUILLORA_ADDRESS}) nor the app's (${QUILLORA_APP_ADDRESS})\n")
    endif()
  endforeach()
endforeach()
foreach(file IN LISTS must_name)
  if(NOT EXISTS ${file})
    string(APPEND problems "${file} is missing\n")
    continue()
  endif()
  file(READ ${file} text)
  string(FIND "${text}" "${QUILLORA_ADDRESS}" at)
  if(at EQUAL -1)
    string(APPEND problems "${file} does not give the project's address, ${QUILLORA_ADDRESS}\n")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "${problems}(cmake/address.cmake is the address's one home)")
endif()
list(LENGTH docs files)
list(LENGTH built made)
message(STATUS "${count} mentions of the project's address in ${files} docs and ${made} built "
               "files, each ${QUILLORA_ADDRESS} or ${QUILLORA_APP_ADDRESS}")
