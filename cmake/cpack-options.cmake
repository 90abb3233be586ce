# Read by cpack itself, as it packages.

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_QUILLORA_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_QUILLORA_SOURCE_DATE_EPOCH})
endif()

# The Windows programs signed with Authenticode where the environment gives a
# code-signing key (read here, as cpack runs, never from the cache): each
# program once staged, before the zip or the installer packs it.
set(quillora_codesign FALSE)
if(CPACK_QUILLORA_SIGNING_DIR AND (NOT "$ENV{QUILLORA_CODESIGN_CERT}" STREQUAL ""
                                   OR NOT "$ENV{QUILLORA_CODESIGN_KEY}" STREQUAL ""))
  set(quillora_codesign TRUE)
  set(CPACK_PRE_BUILD_SCRIPTS ${CPACK_QUILLORA_SIGNING_DIR}/sign-staged.cmake)
endif()

# The Windows installer beside the zip of the same files, from Quillora's
# own installer script (cmake/windows/NSIS.template.in), which these define
# the release's numbers and texts for.
if(CPACK_GENERATOR STREQUAL "NSIS64")
  set(CPACK_PACKAGE_FILE_NAME quillora-${CPACK_PACKAGE_VERSION}-win64-setup)
  include(${CPACK_QUILLORA_CMAKE_DIR}/version-numbers.cmake)
  quillora_version_numbers(${CPACK_PACKAGE_VERSION} version_numbers)
  if(NOT version_numbers)
    message(FATAL_ERROR "The version ${CPACK_PACKAGE_VERSION} breaks the rule of cmake/version-numbers.cmake")
  endif()
  set(CPACK_NSIS_DEFINES
      "!define VERSION_NUMBERS ${version_numbers}"
      "!define COPYRIGHT \"${CPACK_QUILLORA_COPYRIGHT}\""
      "!define HOMEPAGE \"${CPACK_QUILLORA_HOMEPAGE}\"")
  # Signed where a code-signing key is given: the uninstaller as makensis
  # makes it, before it goes into the setup program, and the setup program.
  if(quillora_codesign)
    set(sign "bash \"${CPACK_QUILLORA_SIGNING_DIR}/authenticode.sh\" sign \"${CPACK_QUILLORA_SIGNED_NAME}\" \"${CPACK_QUILLORA_HOMEPAGE}\" \"%1\"")
    list(APPEND CPACK_NSIS_DEFINES
         "!uninstfinalize 'QUILLORA_SIGNED_AS=\"Uninstall.exe (packed into the installer)\" ${sign}' = 0"
         "!finalize 'QUILLORA_SIGNED_AS=\"${CPACK_PACKAGE_FILE_NAME}.exe\" ${sign}' = 0")
  endif()
  list(JOIN CPACK_NSIS_DEFINES "\n" CPACK_NSIS_DEFINES)
endif()

# A cross build's package depends on what the platform's libraries provide, as
# Debian's cross library packages (libc6-<arch>-cross and friends) describe
# them; their names are mapped back to the platform's own packages.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_QUILLORA_DEB_HOST_ARCH)
  set(arch ${CPACK_QUILLORA_DEB_HOST_ARCH})
  set(work ${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps)
  file(WRITE ${work}/debian/control "Source: quillora\n\nPackage: quillora\nArchitecture: any\n")
  set(ENV{DEB_HOST_ARCH} ${arch})
  execute_process(
    COMMAND dpkg-shlibdeps -O -l${CPACK_QUILLORA_SYSROOT_LIB} -e ${CPACK_QUILLORA_PROGRAM}
    WORKING_DIRECTORY ${work}
    OUTPUT_VARIABLE found
    ERROR_VARIABLE problems
    RESULT_VARIABLE failed)
  if(failed OR NOT found MATCHES "shlibs:Depends=([^\n]*)")
    message(FATAL_ERROR
      "Cannot work out the package's dependencies for ${arch}: dpkg-shlibdeps "
      "needs Debian's cross libraries in ${CPACK_QUILLORA_SYSROOT_LIB} (the "
      "packages that g++-<triple> brings, such as libstdc++6-${arch}-cross).\n"
      "${problems}")
  endif()
  string(REPLACE ":${arch}" "" depends "${CMAKE_MATCH_1}")
  string(REPLACE "-${arch}-cross" "" depends "${depends}")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
endif()
