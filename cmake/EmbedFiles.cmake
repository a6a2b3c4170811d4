# Turns files into a C++ source of byte arrays, so an executable carries them.
#   gw_embed_files(OUTPUT file.cpp HEADER server/web_files.h ROOT dir FILES a.html b.js)
# The generated source defines gw::server::EmbeddedFiles() (see the header).
set(GW_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/embed_files.cmake")

function(gw_embed_files)
  cmake_parse_arguments(arg "" "OUTPUT;HEADER;ROOT" "FILES" ${ARGN})
  set(paths)
  foreach(f IN LISTS arg_FILES)
    list(APPEND paths "${arg_ROOT}/${f}")
  endforeach()
  string(REPLACE ";" "," joined "${arg_FILES}")
  add_custom_command(
    OUTPUT "${arg_OUTPUT}"
    COMMAND "${CMAKE_COMMAND}" "-DOUT=${arg_OUTPUT}" "-DHEADER=${arg_HEADER}" "-DROOT=${arg_ROOT}"
            "-DFILES=${joined}" -P "${GW_EMBED_SCRIPT}"
    DEPENDS ${paths} "${GW_EMBED_SCRIPT}"
    COMMENT "Embedding ${arg_ROOT}"
    VERBATIM)
endfunction()
