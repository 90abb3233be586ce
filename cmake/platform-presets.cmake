# Writes the presets of every platform in the list (cmake/platforms.cmake) to
# cmake/platform-presets.json, which CMakePresets.json includes: run it after
# changing the list. OUTPUT writes them elsewhere (the platform_list test
# compares the two).
#   cmake -P cmake/platform-presets.cmake
#   cmake -D OUTPUT=file -P cmake/platform-presets.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/platforms.cmake)
if(NOT DEFINED OUTPUT)
  set(OUTPUT ${CMAKE_CURRENT_LIST_DIR}/platform-presets.json)
endif()

# A JSON object on one line, from key and value pairs. A value that starts
# with { or [ is JSON already; any other is written as a string.
function(json_object out)
  set(members)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs key value)
    if(NOT value MATCHES "^[[{]")
      string(REPLACE "\\" "\\\\" value "${value}")
      string(REPLACE "\"" "\\\"" value "${value}")
      set(value "\"${value}\"")
    endif()
    list(APPEND members "\"${key}\": ${value}")
  endwhile()
  list(JOIN members ", " members)
  set(${out} "{ ${members} }" PARENT_SCOPE)
endfunction()

# A workflow: the named presets' steps, in order.
function(workflow out name)
  set(steps)
  foreach(type IN LISTS ARGN)
    json_object(step type ${type} name ${name})
    list(APPEND steps "${step}")
  endforeach()
  list(JOIN steps ", " steps)
  json_object(entry name ${name} steps "[${steps}]")
  set(${out} "${entry}" PARENT_SCOPE)
endfunction()

set(configure)
set(build)
set(test)
set(package)
set(workflow)
foreach(platform IN LISTS quillora_platforms)
  quillora_kind_of(${platform} kind arch)
  foreach(field IN LISTS quillora_kind_fields)
    quillora_kind_field(${kind} ${field} "${arch}" ${field})
  endforeach()

  # The platform's own build, and its twin: a native build that runs the
  # platform tests against it through its launcher.
  set(own name ${platform} inherits ${inherits} displayName ${display})
  if(NOT toolchain STREQUAL "-")
    list(APPEND own toolchainFile "\${sourceDir}/cmake/toolchains/${toolchain}.cmake")
  endif()
  set(tested_by "")
  if(NOT launcher STREQUAL "-")
    set(tested_by ", launched by ${launcher}")
  endif()
  json_object(build_dir QUILLORA_PLATFORM_BUILD "\${sourceDir}/build-${platform}")
  json_object(entry ${own})
  list(APPEND configure "${entry}")
  json_object(entry name ${platform}-tests inherits base displayName "Tests of ${platform}${tested_by}"
              cacheVariables "${build_dir}")
  list(APPEND configure "${entry}")

  foreach(name IN ITEMS ${platform} ${platform}-tests)
    json_object(entry name ${name} inherits all configurePreset ${name})
    list(APPEND build "${entry}")
    json_object(entry name ${name} inherits base configurePreset ${name})
    list(APPEND test "${entry}")
  endforeach()

  set(steps configure build test)
  if(packaged)
    json_object(entry name ${platform} configurePreset ${platform})
    list(APPEND package "${entry}")
    list(APPEND steps package)
  endif()
  workflow(entry ${platform} ${steps})
  list(APPEND workflow "${entry}")
  workflow(entry ${platform}-tests configure build test)
  list(APPEND workflow "${entry}")
endforeach()

foreach(section IN ITEMS configure build test package workflow)
  list(JOIN ${section} ",\n    " ${section})
endforeach()
file(WRITE ${OUTPUT} "{
  \"version\": 6,
  \"vendor\": { \"quillora\": { \"writtenBy\": \"cmake/platform-presets.cmake, from the list in cmake/platforms.cmake: change those and run cmake -P cmake/platform-presets.cmake, rather than editing this file\" } },
  \"include\": [\"base-presets.json\"],
  \"configurePresets\": [
    ${configure}
  ],
  \"buildPresets\": [
    ${build}
  ],
  \"testPresets\": [
    ${test}
  ],
  \"packagePresets\": [
    ${package}
  ],
  \"workflowPresets\": [
    ${workflow}
  ]
}
")
