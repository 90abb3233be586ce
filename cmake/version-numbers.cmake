# How releases are numbered, and so how every channel orders them: MAJOR.MINOR,
# then at most one lowercase letter for a revision of that program, then at
# most -N (N from 1) for a release of the same program that changes no byte
# of its dialogue (a fix to the page, the packaging or the docs):
#   0.1 < 0.2 < 0.2-1 < 0.2-2 < 0.2a < 0.2b < 0.2b-1 < 0.3 < 0.10 < 1.0
# dpkg orders these so by itself: a letter after the numbers sorts after
# none, and -N is what dpkg reads as a revision, which sorts after the same
# number without one and before any later number. (A "." or "+" would not
# do: dpkg puts 0.2.1 after 0.2a.)
# Windows compares four numbers, which this file alone makes: the major, the
# minor, the letter's place in the alphabet (0 for none, a 1, ... z 26), N
# (0 for none).
# The app has no order of releases: it takes whatever release its address
# holds, newer or older (doc/page.md).
#   include(cmake/version-numbers.cmake)
#   quillora_version_numbers(0.2b-1 numbers)   sets numbers to 0.2.2.1, or to ""
#                                              where the number breaks the rule

function(quillora_version_numbers version out)
  set(${out} "" PARENT_SCOPE)
  if(NOT version MATCHES "^([0-9]+)\\.([0-9]+)([a-z]?)(-([1-9][0-9]*))?$")
    return()
  endif()
  set(major ${CMAKE_MATCH_1})
  set(minor ${CMAKE_MATCH_2})
  set(letter ${CMAKE_MATCH_3})
  set(again 0)
  if(CMAKE_MATCH_5)
    set(again ${CMAKE_MATCH_5})
  endif()
  # Windows keeps each number in 16 bits.
  foreach(part major minor again)
    string(LENGTH "${${part}}" digits)
    if(digits GREATER 5 OR ${part} GREATER 65535)
      return()
    endif()
  endforeach()
  set(revision 0)
  if(letter)
    string(FIND "abcdefghijklmnopqrstuvwxyz" ${letter} at)
    math(EXPR revision "${at} + 1")
  endif()
  math(EXPR major "${major}")  # without leading zeros
  math(EXPR minor "${minor}")
  set(${out} "${major}.${minor}.${revision}.${again}" PARENT_SCOPE)
endfunction()
