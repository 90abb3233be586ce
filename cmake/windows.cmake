# What Windows shows of quillora.exe: its icon (16 to 256 px, packed by
# icotool from icoutils) and its version information, compiled into the
# program by the toolchain's resource compiler (windres). The installer uses
# the same icon (cmake/packaging.cmake).

# The numeric version Windows compares, four numbers (0.2.2.0 for 0.2b: see
# version-numbers.cmake). The texts carry the whole version.
string(REPLACE "." "," QUILLORA_VERSION_NUMBERS ${QUILLORA_RELEASE_NUMBERS})
# The copyright as the licence states it.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE QUILLORA_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)

include(${CMAKE_CURRENT_LIST_DIR}/icons.cmake)
set(windows_dir ${PROJECT_BINARY_DIR}/windows)
quillora_draw_icon(pngs ${windows_dir}/icon 16 24 32 48 256)
find_program(ICOTOOL icotool)
if(NOT pngs OR NOT ICOTOOL)
  quillora_leave_out("quillora.exe has no icon and no version information: that needs "
                     "rsvg-convert (librsvg2-bin) and icotool (icoutils)")
  return()
endif()
set(QUILLORA_ICO ${windows_dir}/quillora.ico)
# 256 px as a PNG inside the icon, the smaller sizes as bitmaps: what every
# Windows from Vista on reads.
add_custom_command(
  OUTPUT ${QUILLORA_ICO}
  COMMAND ${ICOTOOL} --create --output=${QUILLORA_ICO} ${windows_dir}/icon/16.png
          ${windows_dir}/icon/24.png ${windows_dir}/icon/32.png ${windows_dir}/icon/48.png
          --raw=${windows_dir}/icon/256.png
  DEPENDS ${pngs}
  COMMENT "Packing quillora.ico")
add_custom_target(quillora_ico DEPENDS ${QUILLORA_ICO})
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/quillora.rc.in ${windows_dir}/quillora.rc @ONLY)
enable_language(RC)
target_sources(quillora PRIVATE ${windows_dir}/quillora.rc)
set_source_files_properties(${windows_dir}/quillora.rc PROPERTIES OBJECT_DEPENDS ${QUILLORA_ICO})
target_include_directories(quillora PRIVATE ${PROJECT_SOURCE_DIR}/src)
add_dependencies(quillora quillora_ico)
