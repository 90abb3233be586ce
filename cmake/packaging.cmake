# Packages of the installed files: a Debian package where the platform is Linux,
# a tarball where the program is linked statically for any Linux, a zip where
# the platform is Windows (cpack in the build tree, or a workflow preset).

set(CPACK_PACKAGE_NAME quillora)
set(CPACK_PACKAGE_VERSION ${QUILLORA_RELEASE_NUMBER})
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
  # quillora.exe, README.txt and LICENSE.txt side by side: texts that
  # Notepad opens, with the line breaks Windows editors expect. The README is
  # the Windows one (cmake/windows/README.txt), with the answers' part of the
  # manual page as plain text after it where mandoc is here to render it.
  include(${CMAKE_CURRENT_LIST_DIR}/windows.cmake)
  set(windows_texts ${PROJECT_BINARY_DIR}/package/README.txt ${PROJECT_BINARY_DIR}/package/LICENSE.txt)
  find_program(MANDOC_EXECUTABLE mandoc)
  if(NOT MANDOC_EXECUTABLE)
    quillora_leave_out("README.txt holds no manual page: that needs mandoc to render it")
  endif()
  add_custom_command(
    OUTPUT ${windows_texts}
    COMMAND ${CMAKE_COMMAND} -D SOURCE=${PROJECT_SOURCE_DIR} -D MANUAL=${PROJECT_BINARY_DIR}/quillora.1
            -D MANDOC=${MANDOC_EXECUTABLE}
            -D OUT=${PROJECT_BINARY_DIR}/package -P ${CMAKE_CURRENT_LIST_DIR}/windows/texts.cmake
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/windows/README.txt ${CMAKE_CURRENT_LIST_DIR}/windows/texts.cmake
            ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/quillora.1
    COMMENT "Writing README.txt and LICENSE.txt")
  add_custom_target(windows_texts ALL DEPENDS ${windows_texts})
  install(FILES ${windows_texts} DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME quillora-${QUILLORA_RELEASE_NUMBER}-win64)
  # And an installer (Debian's nsis): for everyone, into Program Files, or
  # for the user alone, with a Start-menu shortcut that opens the program in
  # a console, its README beside it, an uninstaller and an entry in Apps.
  # Its script is cmake/windows/NSIS.template.in; its file name and defines
  # are set in cpack-options.cmake, which cpack reads as it is.
  find_program(MAKENSIS_EXECUTABLE makensis)
  if(MAKENSIS_EXECUTABLE)
    list(APPEND CPACK_GENERATOR NSIS64)
  endif()
  # cpack takes the installer's script from this folder (NSIS.template.in).
  list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/windows)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Quillora)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Quillora)
  set(CPACK_NSIS_PACKAGE_NAME Quillora)
  set(CPACK_NSIS_DISPLAY_NAME Quillora)
  set(CPACK_NSIS_INSTALLED_ICON_NAME quillora.exe)
  set(CPACK_PACKAGE_EXECUTABLES quillora Quillora)
  # The shortcut's target is this folder and the name above; CPack would
  # look in bin/, where nothing is installed.
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
  if(QUILLORA_ICO)
    set(CPACK_NSIS_MUI_ICON ${QUILLORA_ICO})
    set(CPACK_NSIS_MUI_UNIICON ${QUILLORA_ICO})
  endif()
  # What a signature's details name: the program, and its page.
  set(CPACK_QUILLORA_SIGNING_DIR ${CMAKE_CURRENT_LIST_DIR}/signing)
  set(CPACK_QUILLORA_SIGNED_NAME Quillora)
  set(CPACK_QUILLORA_HOMEPAGE ${QUILLORA_ADDRESS})
  # The numbers are made again as cpack runs, from the version it packs.
  set(CPACK_QUILLORA_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
  set(CPACK_QUILLORA_COPYRIGHT "${QUILLORA_COPYRIGHT}")
elseif(QUILLORA_STATIC)
  # One folder named as the tarball: the program, its manual page, LICENSE,
  # and a README of its own, which speaks of what is in the folder.
  configure_file(${CMAKE_CURRENT_LIST_DIR}/static/README.md.in
                 ${PROJECT_BINARY_DIR}/package/README.md @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/package/README.md ${PROJECT_SOURCE_DIR}/LICENSE
          DESTINATION .)
  set(CPACK_GENERATOR TGZ)
  set(CPACK_PACKAGE_FILE_NAME quillora-${QUILLORA_RELEASE_NUMBER}-${CMAKE_SYSTEM_PROCESSOR}-linux)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUILLORA_ADDRESS})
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
      # dpkg-shlibdeps reads the platform's libraries from Debian's cross
      # packages (libc6-<arch>-cross and friends) in the sysroot.
      # CPack's own dependency list would name the cross packages themselves
      # (libgcc-s1-arm64-cross); cpack-options.cmake maps them to the platform's.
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
  if(NOT GZIP_EXECUTABLE)
    message(FATAL_ERROR "gzip is needed to pack the changelog into the Debian package")
  endif()
  add_custom_command(
    OUTPUT changelog.gz
    COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${PROJECT_SOURCE_DIR}/doc/changelog > changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/doc/changelog
    COMMENT "Compressing the changelog")
  add_custom_target(changelog ALL DEPENDS changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

include(CPack)

# What the build hands out is checked for real by the package tests,
# registered beside every other test.
include(${PROJECT_SOURCE_DIR}/tests/packaging/packaging.cmake)
