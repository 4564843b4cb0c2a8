# orv_image_archive(<out_cpp_var> MANIFEST <manifest> HEADER <header> FUNCTION <function>)
# Built-in image archives: the drawings beside the manifest are rasterised by rsvg-convert at
# the sizes it lists, zipped in its order and compiled in as one constant byte block that
# <function>() (declared in <header>) returns. Each picture is made again only when its drawing
# or stylesheet changes. Sets <out_cpp_var> to the generated source.
find_program(ORV_RSVG_CONVERT rsvg-convert REQUIRED)
set(ORV_SYSTEM_PYTHON /usr/bin/python3)
set(ORV_PACK_IMAGES ${CMAKE_CURRENT_LIST_DIR}/../resources/pack_images.py)

function(orv_image_archive out_var)
  cmake_parse_arguments(A "" "MANIFEST;HEADER;FUNCTION" "" ${ARGN})
  get_filename_component(drawings ${A_MANIFEST} DIRECTORY)
  set(pictures ${CMAKE_CURRENT_BINARY_DIR}/pictures)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${A_MANIFEST})

  file(STRINGS ${A_MANIFEST} manifest_lines)
  set(picture_files)
  foreach(line IN LISTS manifest_lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(LENGTH fields count)
    if(count LESS 4 OR count GREATER 5)
      message(FATAL_ERROR "${A_MANIFEST}: cannot read the line \"${line}\"")
    endif()
    list(GET fields 0 name)
    list(GET fields 1 width)
    list(GET fields 2 height)
    list(GET fields 3 drawing)
    set(style_args)
    set(style_deps)
    if(count EQUAL 5)
      list(GET fields 4 style)
      set(style_args --stylesheet ${drawings}/${style})
      set(style_deps ${drawings}/${style})
    endif()
    set(out ${pictures}/${name})
    get_filename_component(out_dir ${out} DIRECTORY)
    file(MAKE_DIRECTORY ${out_dir})
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${ORV_RSVG_CONVERT} --width ${width} --height ${height} ${style_args}
              --output ${out} ${drawings}/${drawing}
      DEPENDS ${drawings}/${drawing} ${style_deps}
      COMMENT "Drawing ${name}"
      VERBATIM)
    list(APPEND picture_files ${out})
  endforeach()

  set(archive_zip ${CMAKE_CURRENT_BINARY_DIR}/${A_FUNCTION}.zip)
  set(archive_cpp ${CMAKE_CURRENT_BINARY_DIR}/${A_FUNCTION}.cpp)
  add_custom_command(
    OUTPUT ${archive_zip} ${archive_cpp}
    COMMAND ${ORV_SYSTEM_PYTHON} ${ORV_PACK_IMAGES} ${A_MANIFEST} ${pictures} ${archive_zip}
            ${archive_cpp} ${A_HEADER} ${A_FUNCTION}
    DEPENDS ${picture_files} ${A_MANIFEST} ${ORV_PACK_IMAGES}
    COMMENT "Packing the images of ${A_MANIFEST}"
    VERBATIM)
  set(${out_var} ${archive_cpp} PARENT_SCOPE)
endfunction()
