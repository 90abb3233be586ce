# Packages of the installed files: a Debian package where the target is Linux,
# a tarball where the program is linked statically for any Linux, a zip where
# the target is Windows (cpack in the build tree, or a workflow preset).

set(CPACK_PACKAGE_NAME quillora)
set(CPACK_PACKAGE_VERSION ${QUILLORA_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quillora developers")
set(CPACK_PACKAGE_CONTACT "Quillora developers <developers@quillora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "size recovery parachutes for model rockets")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# Packages carry the date of the sources, not of the build (see source-date.cmake);
# CPack reads it from the environment, which this script sets inside cpack.
set(CPACK_QUILLORA_SOURCE_DATE_EPOCH "${QUILLORA_SOURCE_DATE_EPOCH}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-options.cmake)

if(WIN32)
  # quillora.exe, README and LICENSE side by side, the texts with the line
  # breaks Windows editors expect.
  foreach(text README.md LICENSE)
    file(READ ${PROJECT_SOURCE_DIR}/${text} content)
    string(REPLACE "\n" "\r\n" content "${content}")
    get_filename_component(name ${text} NAME_WE)
    file(WRITE ${PROJECT_BINARY_DIR}/package/${name}.txt "${content}")
    install(FILES ${PROJECT_BINARY_DIR}/package/${name}.txt DESTINATION . RENAME ${name})
  endforeach()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME quillora-${QUILLORA_VERSION}-win64)
elseif(QUILLORA_STATIC)
  # One folder named as the tarball: the program, its manual page, README and
  # LICENSE.
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  set(CPACK_GENERATOR TGZ)
  set(CPACK_PACKAGE_FILE_NAME quillora-${QUILLORA_VERSION}-${CMAKE_SYSTEM_PROCESSOR}-linux)
else()
  set(CPACK_GENERATOR DEB)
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

  # The package is for the machine the program is built for, which for a cross
  # build is not this one.
  if(CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE)
    execute_process(
      COMMAND dpkg-architecture -qDEB_HOST_ARCH -t${CMAKE_LIBRARY_ARCHITECTURE}
      OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(arch)
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${arch})
      # dpkg-shlibdeps reads the target's libraries from Debian's cross
      # packages (libc6-<arch>-cross and friends) in the sysroot.
      # CPack's own dependency list would name the cross packages themselves
      # (libgcc-s1-arm64-cross); cpack-options.cmake maps them to the target's.
      set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
      set(CPACK_QUILLORA_DEB_HOST_ARCH ${arch})
      set(CPACK_QUILLORA_SYSROOT_LIB ${CMAKE_FIND_ROOT_PATH}/lib)
      set(CPACK_QUILLORA_PROGRAM ${PROJECT_BINARY_DIR}/quillora)
    endif()
  endif()

  # Debian's machine-readable copyright file, with the licence text in it.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  string(REGEX REPLACE "\n$" "" license "${license}")
  string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
  string(REGEX REPLACE "\n" "\n " license "${license}")
  file(WRITE ${PROJECT_BINARY_DIR}/package/copyright
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: quillora\n"
       "\n"
       "Files: *\n"
       "Copyright: 2026 The Quillora developers\n"
       "License: Expat\n"
       " ${license}\n")
  install(FILES ${PROJECT_BINARY_DIR}/package/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  find_program(GZIP_EXECUTABLE gzip REQUIRED)
  add_custom_command(
    OUTPUT changelog.gz
    COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${PROJECT_SOURCE_DIR}/doc/changelog > changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/doc/changelog
    COMMENT "Compressing the changelog")
  add_custom_target(changelog ALL DEPENDS changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/doc/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME quillora)
endif()

include(CPack)

# What the build hands out, checked for real in a scratch folder (see the
# script for what each check covers). A program built for another machine
# runs through its emulator.
set(package_test bash ${PROJECT_SOURCE_DIR}/tests/packaging_test.sh)
set(package_test_args ${PROJECT_BINARY_DIR} ${QUILLORA_VERSION} ${CMAKE_CROSSCOMPILING_EMULATOR})
if(UNIX AND NOT EMSCRIPTEN AND NOT QUILLORA_TARGET_BUILD AND NOT QUILLORA_STATIC)
  add_test(NAME install_into_prefix COMMAND ${package_test} install ${package_test_args})
endif()
if(QUILLORA_RELEASE AND WIN32)
  add_test(NAME zip_package COMMAND ${package_test} zip ${package_test_args})
elseif(QUILLORA_STATIC)
  add_test(NAME static_tarball COMMAND ${package_test} tar ${package_test_args})
elseif(QUILLORA_RELEASE AND NOT EMSCRIPTEN)
  find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(DPKG_SHLIBDEPS)
    add_test(NAME debian_package COMMAND ${package_test} deb ${package_test_args})
  endif()
  if(NOT CMAKE_CROSSCOMPILING)
    add_test(NAME source_dates COMMAND ${package_test} dates ${package_test_args})
  endif()
endif()
get_property(package_tests DIRECTORY PROPERTY TESTS)
if(package_tests)
  set_tests_properties(${package_tests} PROPERTIES TIMEOUT 300)
endif()
