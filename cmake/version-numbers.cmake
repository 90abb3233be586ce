# How releases are numbered, and so how every channel orders them: MAJOR.MINOR,
# then at most one lowercase letter for a revision of that release:
#   0.1 < 0.2 < 0.2a < 0.2b < 0.3 < 0.10 < 1.0
# dpkg orders these so by itself (a letter after the numbers sorts after none).
# Windows compares four numbers, which this file alone makes: the major, the
# minor, the letter's place in the alphabet (0 for none, a 1, ... z 26), 0.
# The app has no order of releases: it takes whatever release its address
# holds, newer or older (doc/page.md).
#   include(cmake/version-numbers.cmake)
#   quillora_version_numbers(0.2b numbers)   sets numbers to 0.2.2.0, or to ""
#                                            where the version breaks the rule

function(quillora_version_numbers version out)
  set(${out} "" PARENT_SCOPE)
  if(NOT version MATCHES "^([0-9]+)\\.([0-9]+)([a-z]?)$")
    return()
  endif()
  set(major ${CMAKE_MATCH_1})
  set(minor ${CMAKE_MATCH_2})
  set(letter ${CMAKE_MATCH_3})
  # Windows keeps each number in 16 bits.
  if(major GREATER 65535 OR minor GREATER 65535)
    return()
  endif()
  set(revision 0)
  if(letter)
    string(FIND "abcdefghijklmnopqrstuvwxyz" ${letter} at)
    math(EXPR revision "${at} + 1")
  endif()
  math(EXPR major "${major}")  # without leading zeros
  math(EXPR minor "${minor}")
  set(${out} "${major}.${minor}.${revision}.0" PARENT_SCOPE)
endfunction()
