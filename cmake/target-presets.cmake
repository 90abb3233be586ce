# Writes the presets of every target in the list (cmake/targets.cmake) to
# cmake/target-presets.json, which CMakePresets.json includes. Run it after
# changing the list. With CHECK (a scratch folder), it writes them there
# instead and fails if the file in the tree is stale, or if a target lacks
# its toolchain file or its row in the README; the test target_list does this.
#   cmake -P cmake/target-presets.cmake
#   cmake -D CHECK=dir -P cmake/target-presets.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
set(committed ${CMAKE_CURRENT_LIST_DIR}/target-presets.json)
set(OUTPUT ${committed})
if(DEFINED CHECK)
  set(OUTPUT ${CHECK}/target-presets.json)
endif()

set(configure "")
set(build "")
set(test "")
set(package "")
set(workflow "")
foreach(target IN LISTS quillora_targets)
  set(steps "{ \"type\": \"configure\", \"name\": \"${target}\" }, { \"type\": \"build\", \"name\": \"${target}\" },\n      { \"type\": \"test\", \"name\": \"${target}\" }")
  # What runs the target's programs for its tests, as its twin's name says.
  set(under ", under qemu-user")
  if(target STREQUAL "windows")
    set(under ", under Wine")
    string(APPEND configure "    { \"name\": \"windows\", \"inherits\": \"cross\", \"displayName\": \"64-bit Windows, mingw-w64\" },\n")
  elseif(target STREQUAL "web")
    set(under ", under node")
    string(APPEND configure "    { \"name\": \"web\", \"inherits\": \"cross\", \"displayName\": \"WebAssembly: node command and page\",\n"
                            "      \"cacheVariables\": { \"CMAKE_BUILD_TYPE\": \"MinSizeRel\", \"QUILLORA_RELEASE\": \"OFF\" } },\n")
  elseif(target MATCHES "^static-(.*)$")
    if(CMAKE_MATCH_1 STREQUAL "x86_64")
      set(under "")  # this machine's own
    endif()
    string(APPEND configure "    { \"name\": \"${target}\", \"inherits\": \"static\", \"displayName\": \"Any ${CMAKE_MATCH_1} Linux, static\",\n"
                            "      \"toolchainFile\": \"\${sourceDir}/cmake/toolchains/${CMAKE_MATCH_1}.cmake\" },\n")
  else()
    string(APPEND configure "    { \"name\": \"${target}\", \"inherits\": \"cross\", \"displayName\": \"Linux ${target}, as a Debian package\" },\n")
  endif()
  if(NOT target STREQUAL "web")
    string(APPEND package "    { \"name\": \"${target}\", \"configurePreset\": \"${target}\" },\n")
    string(APPEND steps ", { \"type\": \"package\", \"name\": \"${target}\" }")
  endif()
  string(APPEND configure "    { \"name\": \"${target}-tests\", \"inherits\": \"base\", \"displayName\": \"Tests of ${target}${under}\",\n"
                          "      \"cacheVariables\": { \"QUILLORA_TARGET_BUILD\": \"\${sourceDir}/build-${target}\" } },\n")
  foreach(name IN ITEMS ${target} ${target}-tests)
    string(APPEND build "    { \"name\": \"${name}\", \"inherits\": \"all\", \"configurePreset\": \"${name}\" },\n")
    string(APPEND test "    { \"name\": \"${name}\", \"inherits\": \"base\", \"configurePreset\": \"${name}\" },\n")
  endforeach()
  string(APPEND workflow "    { \"name\": \"${target}\", \"steps\": [\n      ${steps} ] },\n"
                         "    { \"name\": \"${target}-tests\", \"steps\": [\n"
                         "      { \"type\": \"configure\", \"name\": \"${target}-tests\" }, { \"type\": \"build\", \"name\": \"${target}-tests\" },\n"
                         "      { \"type\": \"test\", \"name\": \"${target}-tests\" } ] },\n")
endforeach()

# Each section's last entry takes no comma.
foreach(section IN ITEMS configure build test package workflow)
  string(REGEX REPLACE ",\n$" "\n" ${section} "${${section}}")
endforeach()

file(WRITE ${OUTPUT} "{
  \"version\": 6,
  \"vendor\": { \"quillora\": { \"writtenBy\": \"cmake/target-presets.cmake, from the list in cmake/targets.cmake: change those and run cmake -P cmake/target-presets.cmake, rather than editing this file\" } },
  \"include\": [\"base-presets.json\"],
  \"configurePresets\": [
${configure}  ],
  \"buildPresets\": [
${build}  ],
  \"testPresets\": [
${test}  ],
  \"packagePresets\": [
${package}  ],
  \"workflowPresets\": [
${workflow}  ]
}
")

if(NOT DEFINED CHECK)
  return()
endif()
set(problems "")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${committed}
                RESULT_VARIABLE stale)
if(stale)
  string(APPEND problems "cmake/target-presets.json is not what the list makes: "
                         "run cmake -P cmake/target-presets.cmake\n")
endif()
file(READ ${CMAKE_CURRENT_LIST_DIR}/../README.md readme)
foreach(target IN LISTS quillora_targets)
  string(REGEX REPLACE "^static-" "" toolchain ${target})
  if(NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/toolchains/${toolchain}.cmake)
    string(APPEND problems "${target} has no toolchain file cmake/toolchains/${toolchain}.cmake\n")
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
# Each target's workflow runs its tests and, but for the web, packages it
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
foreach(target IN LISTS quillora_targets)
  set(want configure build test)
  if(NOT target STREQUAL "web")
    list(APPEND want package)
  endif()
  foreach(workflow IN ITEMS ${target} ${target}-tests)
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
