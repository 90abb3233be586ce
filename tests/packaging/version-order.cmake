# Every channel orders releases alike: releases in their order, each later
# than the one before by dpkg (the .deb) and by the four numbers Windows
# compares; and numbers outside the rule have none, so configure refuses
# them. And this release's number names the program its banner names: the
# program's version, then at most -N.
#   cmake -D SOURCE=... -P version-order.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/version-numbers.cmake)
set(releases 0.1 0.2 0.2-1 0.2-2 0.2-9 0.2-10 0.2a 0.2b 0.2b-1 0.2b-65535 0.2z 0.3 0.10 0.11a
             1.0 1.0a 2.0 10.0)
set(problems "")
set(earlier "")
foreach(release IN LISTS releases)
  quillora_version_numbers(${release} numbers)
  if(NOT numbers MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
    string(APPEND problems "${release} has no four numbers: \"${numbers}\"\n")
  endif()
  if(earlier)
    execute_process(COMMAND dpkg --compare-versions ${earlier} lt ${release} RESULT_VARIABLE not_later)
    if(not_later)
      string(APPEND problems "dpkg does not put ${release} after ${earlier}\n")
    endif()
    if(NOT earlier_numbers VERSION_LESS numbers)
      string(APPEND problems "Windows does not put ${release} (${numbers}) after ${earlier} "
                             "(${earlier_numbers})\n")
    endif()
  endif()
  set(earlier ${release})
  set(earlier_numbers ${numbers})
endforeach()
foreach(pair 0.2b=0.2.2.0 0.2b-1=0.2.2.1 0.3-12=0.3.0.12 007.010=7.10.0.0)
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 release)
  list(GET pair 1 want)
  quillora_version_numbers(${release} numbers)
  if(NOT numbers STREQUAL want)
    string(APPEND problems "${release} is ${numbers} on Windows, not ${want}\n")
  endif()
endforeach()
foreach(outside 0.2B 0.2bb 0.2-rc1 1 0.2.1 0.2+1 v0.3 70000.1 0.2b-0 0.2b-01 0.2b-1-1 0.2b-
                0.2b-65536 0.2b-123456)
  quillora_version_numbers(${outside} numbers)
  if(numbers)
    string(APPEND problems "${outside} breaks the rule but has numbers: ${numbers}\n")
  endif()
endforeach()

# The program's version is what its banner says, in the session every
# platform's tests hold the program to.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/release-number.cmake)
quillora_release_number(${SOURCE} release)
file(READ ${SOURCE}/tests/golden/one-rocket.output banner LIMIT 200)
if(NOT banner MATCHES " Brellisto v([^ ]+) ")
  string(APPEND problems "the golden session's banner names no version: ${banner}\n")
else()
  set(program ${CMAKE_MATCH_1})
  string(REPLACE "." "\\." pattern ${program})
  if(NOT release MATCHES "^${pattern}(-[0-9]+)?$")
    string(APPEND problems "the release ${release} (doc/changelog) does not name the program "
                           "its banner names, v${program}: a release of that program is "
                           "${program} or ${program}-N (doc/RELEASING.md)\n")
  endif()
endif()

if(problems)
  message(FATAL_ERROR "${problems}")
endif()
message(STATUS "${releases}: in that order on every channel; ${release} is a release of "
               "the program its banner names")
