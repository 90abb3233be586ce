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

# The Windows installer beside the zip of the same files.
if(CPACK_GENERATOR STREQUAL "NSIS64")
  set(CPACK_PACKAGE_FILE_NAME quillora-${CPACK_PACKAGE_VERSION}-win64-setup)
  set(version ${CPACK_PACKAGE_VERSION})
  set(uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")
  include(${CPACK_QUILLORA_CMAKE_DIR}/version-numbers.cmake)
  quillora_version_numbers(${version} version_numbers)
  if(NOT version_numbers)
    message(FATAL_ERROR "The version ${version} breaks the rule of cmake/version-numbers.cmake")
  endif()
  set(CPACK_NSIS_DEFINES
      # A real 64-bit installer (NSIS64 alone still makes a 32-bit stub), and
      # the same bytes from every build: no file's time is stored.
      "Target amd64-unicode"
      "SetDateSave off"
      # The window's title names the release.
      "Caption \"Quillora ${version} Setup\""
      "UninstallCaption \"Quillora ${version} Uninstall\""
      # Every page's foot names the release, not the installer's maker.
      # (CPack's own setting of it adds a /TRIM that makensis refuses here.)
      "BrandingText \"Quillora ${version}\""
      # What the setup program's Properties and Details show.
      "VIProductVersion ${version_numbers}"
      "VIFileVersion ${version_numbers}"
      "VIAddVersionKey /LANG=1033 ProductName Quillora"
      "VIAddVersionKey /LANG=1033 ProductVersion ${version}"
      "VIAddVersionKey /LANG=1033 FileVersion ${version}"
      "VIAddVersionKey /LANG=1033 FileDescription \"Quillora ${version} Setup\""
      "VIAddVersionKey /LANG=1033 CompanyName \"${CPACK_PACKAGE_VENDOR}\""
      "VIAddVersionKey /LANG=1033 LegalCopyright \"${CPACK_QUILLORA_COPYRIGHT}\""
      # The licence is shown, but MIT asks nothing of whoever installs: Next,
      # not I Agree.
      "!define MUI_LICENSEPAGE_BUTTON $(^NextBtn)"
      "!define MUI_LICENSEPAGE_TEXT_BOTTOM \"Quillora is free software under the MIT licence, which asks nothing of you to install or use it. Click Next to continue.\""
      # The first page says what is installed and what replaces it. Nothing
      # is changed before the last page: cancelled anywhere before, an
      # installed release stays whole (the old one is removed in the
      # install section, below).
      "Var quilloraInstalled"
      "!define MUI_PAGE_CUSTOMFUNCTION_PRE quilloraWelcomePage"
      "Function quilloraWelcomePage"
      "  ReadRegStr $quilloraInstalled HKLM \"${uninstall_key}\" DisplayVersion"
      "  StrCmp $quilloraInstalled \"\" quilloraWelcomeDone"
      # The page's text as its InstallOptions file holds it, \r\n for a
      # line break; written after the page's own, before it is shown.
      "  WriteINIStr \"$PLUGINSDIR\\ioSpecial.ini\" \"Field 3\" Text \"Quillora $quilloraInstalled is installed on this computer. Setup will replace it with Quillora ${version}.\\r\\n\\r\\nUntil Setup has finished, Quillora $quilloraInstalled stays as it is: Cancel, on any page, keeps it.\\r\\n\\r\\nClick Next to continue.\""
      "  quilloraWelcomeDone:"
      "FunctionEnd")
  # Signed where a code-signing key is given: the uninstaller as makensis
  # makes it, before it goes into the setup program, and the setup program.
  if(quillora_codesign)
    set(sign "bash \"${CPACK_QUILLORA_SIGNING_DIR}/authenticode.sh\" sign \"${CPACK_QUILLORA_SIGNED_NAME}\" \"${CPACK_QUILLORA_HOMEPAGE}\" \"%1\"")
    list(APPEND CPACK_NSIS_DEFINES
         "!uninstfinalize 'QUILLORA_SIGNED_AS=\"Uninstall.exe (packed into the installer)\" ${sign}' = 0"
         "!finalize 'QUILLORA_SIGNED_AS=\"${CPACK_PACKAGE_FILE_NAME}.exe\" ${sign}' = 0")
  endif()
  list(JOIN CPACK_NSIS_DEFINES "\n" CPACK_NSIS_DEFINES)
  # The installed release, if any, removed by its own uninstaller once the
  # install has begun, so that its files, shortcuts and entry go before this
  # release's come: one copy, one shortcut, one entry.
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL OFF)
  set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS
      "ReadRegStr $0 HKLM \"${uninstall_key}\" UninstallString"
      "  StrCmp $0 \"\" quilloraFresh"
      "  StrCpy $1 $0 1"
      "  StrCmp $1 '\"' 0 +2"
      "  StrCpy $0 $0 -1 1"
      "  StrLen $2 \"\\Uninstall.exe\""
      "  StrCpy $3 $0 -$2"
      "  ExecWait '\"$0\" /S _?=$3'"
      "  quilloraFresh:")
  list(JOIN CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "\n" CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS)
  # The uninstaller removes its own registry key, and with it the vendor's
  # key it was made under, which CPack's would leave behind empty.
  set(vendor_key "Software\\${CPACK_PACKAGE_VENDOR}")
  set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
      "DeleteRegKey SHCTX \"${vendor_key}\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\"\n"
      "  DeleteRegKey /ifempty SHCTX \"${vendor_key}\"")
  string(JOIN "" CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS ${CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS})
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
