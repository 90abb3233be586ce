# A Debian package of the installed files: cpack -G DEB in the build tree.

set(CPACK_PACKAGE_NAME quillora)
set(CPACK_PACKAGE_VENDOR "Quillora developers")
set(CPACK_PACKAGE_CONTACT "Quillora developers <developers@quillora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "size recovery parachutes for model rockets")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack puts the summary on the Description line and indents this below it.
set(CPACK_PACKAGE_DESCRIPTION
    "quillora asks whether a model rocket's main parachute is an X-form or a
circular canopy, whether it also flies a drogue, and its weight in ounces,
then prints the diameter of each parachute in inches. It works at a
terminal or on answers piped in from a file or script.")

include(CPack)
