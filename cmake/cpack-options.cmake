# Read by cpack itself, as it packages.

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_QUILLORA_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_QUILLORA_SOURCE_DATE_EPOCH})
endif()

# A cross build's package depends on what the target's libraries provide.
if(CPACK_QUILLORA_DEB_HOST_ARCH)
  set(ENV{DEB_HOST_ARCH} ${CPACK_QUILLORA_DEB_HOST_ARCH})
endif()
