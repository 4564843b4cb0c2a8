# wxWidgets as imported targets: OrvWx::base (strings, locale, files; no display) for the plain
# libraries and, in full builds, OrvWx::core (windows, images) for the GUI ones and OrvWx::html
# (HTML windows and list boxes), OrvWx::aui (the docking pane manager, the tabbed notebook and
# its MDI frames), OrvWx::propgrid (property grids) and OrvWx::stc (the styled text editor)
# over it.
function(_orv_wx_target name)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  # The toolkit's headers are system headers: their warnings are not ours.
  target_include_directories(${name} SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${name} INTERFACE ${wxWidgets_DEFINITIONS})
  separate_arguments(flags UNIX_COMMAND "${wxWidgets_CXX_FLAGS}")
  target_compile_options(${name} INTERFACE ${flags})
  target_link_libraries(${name} INTERFACE ${wxWidgets_LIBRARIES})
endfunction()

_orv_wx_target(OrvWx::base base)
if(NOT ORV_CORE_ONLY)
  _orv_wx_target(OrvWx::core core base)
  _orv_wx_target(OrvWx::html html core base)
  _orv_wx_target(OrvWx::aui aui core base)
  _orv_wx_target(OrvWx::propgrid propgrid core base)
  _orv_wx_target(OrvWx::stc stc core base)
endif()
