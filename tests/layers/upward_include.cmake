# One case of the layering check (CMakeLists.txt beside this file).
file(READ "${FLAGS}" flags)
string(STRIP "${flags}" flags)
set(compile "${COMPILER}" -std=c++20 -fsyntax-only ${flags})

execute_process(COMMAND ${compile} "${SOURCE}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the unmodified ${SOURCE} does not compile against its layer:\n${err}")
endif()

file(READ "${SOURCE}" text)
get_filename_component(name "${SOURCE}" NAME)
if(BESIDE)
  # The copy sits beside the file as the build compiles it (BESIDE: a bare include is
  # looked up there first) and goes again afterwards.
  # Named after the header too: cases on one file run in parallel beside it.
  get_filename_component(SCRATCH "${SOURCE}" DIRECTORY)
  string(MAKE_C_IDENTIFIER "${HEADER}" header_id)
  set(name "scratch_${header_id}_${name}")
else()
  # The copy sits in a scratch folder, so only the layer's include path can find headers.
  file(MAKE_DIRECTORY "${SCRATCH}")
endif()
file(WRITE "${SCRATCH}/${name}" "#include \"${HEADER}\"\n${text}")
execute_process(COMMAND ${compile} "${SCRATCH}/${name}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(BESIDE)
  file(REMOVE "${SCRATCH}/${name}")
endif()
if(rc EQUAL 0)
  message(FATAL_ERROR "${name} with #include \"${HEADER}\" compiled: the higher layer is on the lower one's path")
endif()
string(FIND "${err}" "${HEADER}: No such file or directory" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${name} with #include \"${HEADER}\" failed, but not for the missing header:\n${err}")
endif()
message(STATUS "${name}: #include \"${HEADER}\" fails as it should: ${HEADER}: No such file or directory")
