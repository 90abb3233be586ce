# Writes DIST/SHA256SUMS over every download of VERSION in DIST, in the form
# sha256sum --check reads; with WANT (a list of names), checks instead that
# SHA256SUMS lists exactly those.

if(DEFINED WANT)
  file(STRINGS ${DIST}/SHA256SUMS lines)
  list(TRANSFORM lines REPLACE "^[0-9a-f]+  " "")
  list(SORT lines)
  list(SORT WANT)
  if(NOT lines STREQUAL WANT)
    message(FATAL_ERROR "SHA256SUMS lists\n  ${lines}\nnot\n  ${WANT}")
  endif()
  return()
endif()
file(GLOB downloads RELATIVE ${DIST} ${DIST}/quillora[-_]${VERSION}[-_.]*)
list(SORT downloads)
set(sums "")
foreach(name IN LISTS downloads)
  file(SHA256 ${DIST}/${name} sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${DIST}/SHA256SUMS "${sums}")
