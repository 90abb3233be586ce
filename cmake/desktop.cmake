# The desktop's menu entry and software centre listing, installed beside the
# program wherever it is installed into a system tree (cmake --install, the
# Debian package): a desktop entry that opens the program in a terminal, its
# icon in the hicolor theme, and AppStream metadata whose releases are read
# from doc/changelog, so the list of releases is written only there.
#
# The id is reverse-DNS of the project's address, quillora.invalid: .invalid
# can never be anyone's domain, so the id claims nothing that belongs to
# another, and it says plainly that the project has no domain of its own.
set(QUILLORA_APP_ID invalid.quillora.Quillora)

# Each changelog entry's version and date, newest first, as AppStream wants.
file(STRINGS ${PROJECT_SOURCE_DIR}/doc/changelog changelog_lines
     REGEX "^(quillora \\(| -- )")
set(QUILLORA_RELEASES "")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^quillora \\(([^)]+)\\)")
    set(release_version ${CMAKE_MATCH_1})
  elseif(line MATCHES "^ -- .*>  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
    if(month LESS 1 OR NOT DEFINED release_version)
      message(FATAL_ERROR "doc/changelog: cannot read the release line \"${line}\"")
    endif()
    foreach(part day month)
      string(LENGTH "${${part}}" length)
      if(length EQUAL 1)
        set(${part} 0${${part}})
      endif()
    endforeach()
    string(APPEND QUILLORA_RELEASES
           "    <release version=\"${release_version}\" date=\"${year}-${month}-${day}\"/>\n")
    unset(release_version)
  endif()
endforeach()
string(REGEX REPLACE "\n$" "" QUILLORA_RELEASES "${QUILLORA_RELEASES}")

set(desktop_dir ${PROJECT_BINARY_DIR}/desktop)
configure_file(${CMAKE_CURRENT_LIST_DIR}/desktop/quillora.desktop.in
               ${desktop_dir}/${QUILLORA_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/desktop/quillora.metainfo.xml.in
               ${desktop_dir}/${QUILLORA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${desktop_dir}/${QUILLORA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${desktop_dir}/${QUILLORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
# The icon drawn for a desktop (not the phone's, which is drawn to be cut to
# a launcher's shape): the SVG, and PNGs at the sizes menus and panels ask
# for, which a theme takes before scaling the SVG down.
install(FILES ${PROJECT_SOURCE_DIR}/cmake/desktop/quillora.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps
        RENAME ${QUILLORA_APP_ID}.svg)
include(${CMAKE_CURRENT_LIST_DIR}/icons.cmake)
set(desktop_icon_sizes 16 24 32 48)
quillora_draw_icon(desktop_icons ${desktop_dir}/icons ${desktop_icon_sizes})
if(desktop_icons)
  add_custom_target(desktop_icons ALL DEPENDS ${desktop_icons})
  foreach(size IN LISTS desktop_icon_sizes)
    install(FILES ${desktop_dir}/icons/${size}.png
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${QUILLORA_APP_ID}.png)
  endforeach()
endif()
