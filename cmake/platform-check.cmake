# Checks the one list of platforms (cmake/platforms.cmake) against what is
# built from it: the presets in the tree are what the list makes now, each
# platform has its toolchain file, each architecture its GNU triple and its
# row in the README's table of downloads, and each platform's workflows run
# what they must. The platform_list test runs it, with a scratch folder.
#   cmake -D SCRATCH=dir -P cmake/platform-check.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/platforms.cmake)
set(committed ${CMAKE_CURRENT_LIST_DIR}/platform-presets.json)
set(OUTPUT ${SCRATCH}/platform-presets.json)
execute_process(COMMAND ${CMAKE_COMMAND} -D OUTPUT=${OUTPUT} -P ${CMAKE_CURRENT_LIST_DIR}/platform-presets.cmake
                COMMAND_ERROR_IS_FATAL ANY)

set(problems "")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${committed}
                RESULT_VARIABLE stale)
if(stale)
  string(APPEND problems "cmake/platform-presets.json is not what the list makes: "
                         "run cmake -P cmake/platform-presets.cmake\n")
endif()
file(READ ${CMAKE_CURRENT_LIST_DIR}/../README.md readme)
foreach(platform IN LISTS quillora_platforms)
  string(REGEX REPLACE "^static-" "" toolchain ${platform})
  if(NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/toolchains/${toolchain}.cmake)
    string(APPEND problems "${platform} has no toolchain file cmake/toolchains/${toolchain}.cmake\n")
  endif()
endforeach()
foreach(arch IN LISTS quillora_linux_architectures quillora_static_architectures)
  quillora_triple_of(${arch} triple)
  if(NOT triple MATCHES "^[a-z0-9_]+-linux-gnu")
    string(APPEND problems "cmake/toolchains/${arch}.cmake sets no GNU triple: set(triple ...)\n")
  endif()
  if(NOT readme MATCHES "\n\\|[^\n]*${arch}")
    string(APPEND problems "the README's table of downloads has no row for ${arch}\n")
  endif()
endforeach()
# Each platform's workflow runs its tests and, but for the web, packages it
# (the package checks are tests of the packaging build); its twin runs its
# tests: read back from what was written, whatever wrote it.
file(READ ${OUTPUT} written)
string(JSON workflows LENGTH "${written}" workflowPresets)
math(EXPR last "${workflows} - 1")
set(steps_of)
foreach(i RANGE ${last})
  string(JSON name GET "${written}" workflowPresets ${i} name)
  string(JSON count LENGTH "${written}" workflowPresets ${i} steps)
  math(EXPR last_step "${count} - 1")
  set(types)
  foreach(j RANGE ${last_step})
    string(JSON type GET "${written}" workflowPresets ${i} steps ${j} type)
    list(APPEND types ${type})
  endforeach()
  set(steps_of_${name} ${types})
endforeach()
foreach(platform IN LISTS quillora_platforms)
  set(want configure build test)
  if(NOT platform STREQUAL "web")
    list(APPEND want package)
  endif()
  foreach(workflow IN ITEMS ${platform} ${platform}-tests)
    foreach(step IN LISTS want)
      if(NOT step IN_LIST steps_of_${workflow})
        string(APPEND problems "the workflow ${workflow} has no ${step} step\n")
      endif()
    endforeach()
    set(want configure build test)
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
