# The browser engines the page is tested in, each from Debian's packages:
# chromium, firefox-esr, and WebKitGTK's MiniBrowser driven by WebKitWebDriver
# (webkit2gtk-driver) on a virtual display (xvfb). Sets QUILLORA_ENGINES to
# the names of those found and, for each name, QUILLORA_ENGINE_LAUNCHER_<name>
# (what runs node: nothing, or xvfb-run) and QUILLORA_ENGINE_ARGS_<name> (the
# engine as the browser tests take it: ENGINE BINARY [BROWSER]).

find_program(CHROMIUM_EXECUTABLE NAMES chromium chromium-browser)
find_program(FIREFOX_EXECUTABLE NAMES firefox-esr firefox)
find_program(WEBKIT_WEBDRIVER WebKitWebDriver)
find_program(XVFB_RUN xvfb-run)
file(GLOB minibrowser /usr/lib/*/webkit2gtk-4.1/MiniBrowser)

set(QUILLORA_ENGINES)
if(CHROMIUM_EXECUTABLE)
  list(APPEND QUILLORA_ENGINES chromium)
  set(QUILLORA_ENGINE_LAUNCHER_chromium)
  set(QUILLORA_ENGINE_ARGS_chromium chromium ${CHROMIUM_EXECUTABLE})
endif()
if(FIREFOX_EXECUTABLE)
  list(APPEND QUILLORA_ENGINES firefox)
  set(QUILLORA_ENGINE_LAUNCHER_firefox)
  set(QUILLORA_ENGINE_ARGS_firefox firefox ${FIREFOX_EXECUTABLE})
endif()
if(WEBKIT_WEBDRIVER AND XVFB_RUN AND minibrowser)
  list(GET minibrowser 0 minibrowser)
  list(APPEND QUILLORA_ENGINES webkit)
  set(QUILLORA_ENGINE_LAUNCHER_webkit ${XVFB_RUN} -a)
  set(QUILLORA_ENGINE_ARGS_webkit webkit ${WEBKIT_WEBDRIVER} ${minibrowser})
endif()
if(NOT QUILLORA_ENGINES STREQUAL "chromium;firefox;webkit" AND COMMAND quillora_leave_out)
  quillora_leave_out("The page is tested only in: ${QUILLORA_ENGINES} (packages chromium, "
                     "firefox-esr, webkit2gtk-driver and xvfb give all three)")
endif()

# Run as a script (cmake -P cmake/browsers.cmake), for the benchmark: prints
# each engine found as ENGINE=BINARY[,BROWSER], one a line, and then the
# launcher any of them needs as launcher=WORDS.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  set(lines)
  set(launcher)
  foreach(engine IN LISTS QUILLORA_ENGINES)
    set(args ${QUILLORA_ENGINE_ARGS_${engine}})
    list(POP_FRONT args name)
    list(JOIN args "," binaries)
    list(APPEND lines "${name}=${binaries}")
    if(QUILLORA_ENGINE_LAUNCHER_${engine})
      list(JOIN QUILLORA_ENGINE_LAUNCHER_${engine} " " launcher)
    endif()
  endforeach()
  if(launcher)
    list(APPEND lines "launcher=${launcher}")
  endif()
  list(JOIN lines "\n" lines)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${lines}")
endif()
