# The date of the sources, for everything a build stamps with a date (the
# manual page, the packages), so that the same commit always builds the same
# bytes. SOURCE_DATE_EPOCH wins when set; otherwise it is the time of the
# last commit, and it is exported so that string(TIMESTAMP) and CPack use it.

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(
      COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE epoch
      OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE failed
      ERROR_QUIET)
    if(NOT failed AND epoch MATCHES "^[0-9]+$")
      set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    endif()
  endif()
endif()
set(QUILLORA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
