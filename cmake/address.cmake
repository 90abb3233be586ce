# The project's address: its repository on the forge, written here alone.
# The app's address follows from it: the forge's pages host serves the site
# folder there, the same address for every release, so that installed apps
# update themselves from it (doc/RELEASING.md). The project_address test
# holds every other mention, in the docs and in what the build makes, to
# these two.
#   include(cmake/address.cmake)   sets QUILLORA_ADDRESS and QUILLORA_APP_ADDRESS
# In script mode it prints the two, one a line:
#   cmake -P cmake/address.cmake
set(QUILLORA_ADDRESS https://github.com/quillora/quillora)

if(NOT QUILLORA_ADDRESS MATCHES "^https://github\\.com/([^/]+)/([^/]+)$")
  message(FATAL_ERROR "cmake/address.cmake: ${QUILLORA_ADDRESS} is not a repository's "
                      "address on github.com, whose pages host the app")
endif()
string(TOLOWER ${CMAKE_MATCH_1} owner)
set(QUILLORA_APP_ADDRESS https://${owner}.github.io/${CMAKE_MATCH_2}/)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${QUILLORA_ADDRESS})
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${QUILLORA_APP_ADDRESS})
endif()
