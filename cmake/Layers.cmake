# The layers of src/, lowest first (docs/architecture.md). Each is one static library whose
# include root is a generated directory holding only that layer's files as `<folder>/...`
# links into src/, and which links only the layers below it. So an `#include "game/..."`
# written in src/actors is not a style fault but a build error: the header is not on the
# actors' include path.
#
#   gw_layer(NAME [DIR FOLDER] [ONLY stems... | EXCEPT stems...] [DEPS layers...] [LIBS libraries...])
#
# A layer is the whole folder src/NAME (the root links the folder itself), or with ONLY or
# EXCEPT the files of src/FOLDER with (or without) those base names or in (or out of) those
# subfolders ("driver/"), so one folder can hold two layers: the data tables below the
# account and the data manager above it; the engine and, above the game, its driver. Files are
# globbed with CONFIGURE_DEPENDS, so a new file needs no edit here.
function(_gw_layer_picks rel out)
  get_filename_component(stem "${rel}" NAME_WE)
  set(hit FALSE)
  foreach(pick IN LISTS arg_ONLY arg_EXCEPT)
    if(pick MATCHES "/$")
      string(FIND "${rel}" "${pick}" at)
      if(at EQUAL 0)
        set(hit TRUE)
      endif()
    elseif(stem STREQUAL pick AND NOT rel MATCHES "/")
      set(hit TRUE)
    endif()
  endforeach()
  if(arg_EXCEPT)
    if(hit)
      set(hit FALSE)
    else()
      set(hit TRUE)
    endif()
  endif()
  set(${out} ${hit} PARENT_SCOPE)
endfunction()

function(gw_layer name)
  cmake_parse_arguments(arg "" "DIR" "ONLY;EXCEPT;DEPS;LIBS" ${ARGN})
  if(NOT arg_DIR)
    set(arg_DIR ${name})
  endif()
  set(folder "${CMAKE_SOURCE_DIR}/src/${arg_DIR}")
  set(root "${CMAKE_BINARY_DIR}/layers/${name}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  if(arg_ONLY OR arg_EXCEPT)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${folder}" "${folder}/*.h")
    file(REMOVE_RECURSE "${root}")
    foreach(header IN LISTS headers)
      _gw_layer_picks("${header}" picked)
      if(picked)
        get_filename_component(dir "${root}/${arg_DIR}/${header}" DIRECTORY)
        file(MAKE_DIRECTORY "${dir}")
        file(CREATE_LINK "${folder}/${header}" "${root}/${arg_DIR}/${header}" SYMBOLIC)
      endif()
    endforeach()
    # The sources are compiled through links beside the headers' links, so a bare
    # `#include "x.h"` is looked up among this layer's own files and a file of the folder's
    # other layer is not found (compiled from src/, it would be, beside the source).
    set(kept)
    foreach(source IN LISTS sources)
      file(RELATIVE_PATH rel "${folder}" "${source}")
      _gw_layer_picks("${rel}" picked)
      if(picked)
        get_filename_component(dir "${root}/${arg_DIR}/${rel}" DIRECTORY)
        file(MAKE_DIRECTORY "${dir}")
        file(CREATE_LINK "${source}" "${root}/${arg_DIR}/${rel}" SYMBOLIC)
        list(APPEND kept "${root}/${arg_DIR}/${rel}")
      endif()
    endforeach()
    set(sources ${kept})
  elseif(NOT EXISTS "${root}/${arg_DIR}")
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${folder}" "${root}/${arg_DIR}" SYMBOLIC)
  endif()
  if(NOT sources)
    message(FATAL_ERROR "layer ${name}: no sources under src/${arg_DIR}")
  endif()
  add_library(gw_${name} STATIC ${sources})
  target_include_directories(gw_${name} PUBLIC "${root}")
  set(deps)
  foreach(dep IN LISTS arg_DEPS)
    list(APPEND deps gw_${dep})
  endforeach()
  target_link_libraries(gw_${name} PUBLIC ${deps} ${arg_LIBS} gw_warnings gw_core_deps)
  target_compile_definitions(gw_${name} PUBLIC GW_ASSETS_DIR="${GW_ASSETS_DIR}" GW_VERSION="${PROJECT_VERSION}")
  set_property(GLOBAL APPEND PROPERTY GW_LAYERS ${name})
  set_property(GLOBAL PROPERTY GW_LAYER_DEPS_${name} ${arg_DEPS})
endfunction()

# The include root of a layer (the build check compiles a file against it).
function(gw_layer_root name out)
  set(${out} "${CMAKE_BINARY_DIR}/layers/${name}" PARENT_SCOPE)
endfunction()
