# Read by cpack itself, as it packages.

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_QUILLORA_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_QUILLORA_SOURCE_DATE_EPOCH})
endif()

# The Windows installer beside the zip of the same files.
if(CPACK_GENERATOR STREQUAL "NSIS64")
  set(CPACK_PACKAGE_FILE_NAME quillora-${CPACK_PACKAGE_VERSION}-win64-setup)
  # A real 64-bit installer (NSIS64 alone still makes a 32-bit stub), and
  # the same bytes from every build: no file's time is stored.
  set(CPACK_NSIS_DEFINES "Target amd64-unicode\nSetDateSave off")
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
