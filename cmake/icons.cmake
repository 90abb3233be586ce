# The icon a desktop shows (cmake/desktop/quillora.svg) drawn as PNGs of the
# given sizes, with rsvg-convert (librsvg2-bin): the same source and tool
# give the same bytes. Sets ${out_var} to the PNGs, ${dir}/<size>.png, and
# leaves it empty, saying so, where rsvg-convert is missing.
#   quillora_draw_icon(out_var dir size...)
function(quillora_draw_icon out_var dir)
  find_program(RSVG_CONVERT rsvg-convert)
  if(NOT RSVG_CONVERT)
    quillora_leave_out("The icon is not drawn as PNGs (${ARGN} px): that needs rsvg-convert "
                       "(librsvg2-bin)")
    set(${out_var} "" PARENT_SCOPE)
    return()
  endif()
  set(source ${PROJECT_SOURCE_DIR}/cmake/desktop/quillora.svg)
  set(drawn)
  foreach(size IN LISTS ARGN)
    add_custom_command(
      OUTPUT ${dir}/${size}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${dir}/${size}.png ${source}
      DEPENDS ${source}
      COMMENT "Drawing the ${size} px icon")
    list(APPEND drawn ${dir}/${size}.png)
  endforeach()
  set(${out_var} ${drawn} PARENT_SCOPE)
endfunction()
