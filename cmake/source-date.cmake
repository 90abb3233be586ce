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
      # A new commit (or a checkout of another) dates the next build anew:
      # git logs every move of HEAD, so the build configures itself again.
      execute_process(
        COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE git_dir
        OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET)
      if(git_dir AND EXISTS "${git_dir}/logs/HEAD")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
      endif()
    endif()
  endif()
endif()
set(QUILLORA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
