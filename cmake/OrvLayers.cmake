# The library layers of cmake/layers.txt, and the check that every link edge points down them.

# ORV_LAYERS: the libraries from the ground up.
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/layers.txt _orv_layer_lines)
set(ORV_LAYERS)
foreach(line IN LISTS _orv_layer_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line MATCHES "^([A-Za-z0-9_]+)[ \t]+")
    list(APPEND ORV_LAYERS ${CMAKE_MATCH_1})
  endif()
endforeach()

# Records that a target outside the table stands on a layer of it, named by the layer's
# library or by a second library registered on it.
function(_orv_stand_on_layer target layer what)
  list(FIND ORV_LAYERS ${layer} index)
  if(index LESS 0)
    get_property(index GLOBAL PROPERTY ORV_LAYER_OF_${layer})
  endif()
  if("${index}" STREQUAL "" OR index LESS 0)
    message(FATAL_ERROR "${what} ${target}: ${layer} is no library of cmake/layers.txt")
  endif()
  set_property(GLOBAL PROPERTY ORV_LAYER_OF_${target} ${index})
endfunction()

# Records a test program or test helper library and the layer it stands on.
function(orv_register_test_target target layer)
  _orv_stand_on_layer(${target} ${layer} "Test target")
  set_property(GLOBAL APPEND PROPERTY ORV_TEST_TARGETS ${target})
endfunction()

# Records a second library of a layer's folder (graphics_wx beside graphics): it stands on
# that layer, may link what the layer may, and is checked like the layer's own library.
function(orv_layer_library target layer)
  _orv_stand_on_layer(${target} ${layer} "Library")
  set_property(GLOBAL APPEND PROPERTY ORV_LAYER_EXTRA_LIBRARIES ${target})
endfunction()

# The layer index of a link item: a library of the table, a registered second library or test
# target, or -1.
function(_orv_layer_index item out)
  list(FIND ORV_LAYERS ${item} index)
  if(index LESS 0)
    get_property(layer_index GLOBAL PROPERTY ORV_LAYER_OF_${item})
    if(NOT "${layer_index}" STREQUAL "")
      set(index ${layer_index})
    endif()
  endif()
  set(${out} ${index} PARENT_SCOPE)
endfunction()

# Fails the configuration when a library links a library of a higher layer, or a test target
# one above the layer it stands on. With every edge pointing down an ordered list, the library
# graph has no cycle.
function(orv_check_link_layers)
  get_property(tests GLOBAL PROPERTY ORV_TEST_TARGETS)
  set(targets)
  foreach(lib IN LISTS ORV_LAYERS)
    if(TARGET ${lib})
      list(APPEND targets ${lib})
    endif()
  endforeach()
  get_property(extra GLOBAL PROPERTY ORV_LAYER_EXTRA_LIBRARIES)
  list(APPEND targets ${extra} ${tests})
  foreach(target IN LISTS targets)
    _orv_layer_index(${target} own)
    get_target_property(deps ${target} LINK_LIBRARIES)
    if(NOT deps)
      continue()
    endif()
    foreach(dep IN LISTS deps)
      _orv_layer_index(${dep} index)
      if(index GREATER own)
        list(GET ORV_LAYERS ${own} own_layer)
        list(GET ORV_LAYERS ${index} dep_layer)
        message(FATAL_ERROR "${target} (layer ${own_layer}) links ${dep} (layer ${dep_layer}), "
                            "which stands above it in cmake/layers.txt")
      endif()
    endforeach()
  endforeach()
endfunction()
