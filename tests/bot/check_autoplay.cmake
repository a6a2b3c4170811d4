# Runs gravewick-sim --autoplay and checks its standard output: exactly one line, one
# JSON object with every result key, and the expected outcome and exit code.
#   -DSIM=... -DARGS="--mode|story|--day|1" -DRC=0 [-DOUTCOME=cleared]
string(REPLACE "|" ";" ARGS "${ARGS}")
execute_process(
  COMMAND "${SIM}" --autoplay ${ARGS}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc)
if(NOT rc EQUAL RC)
  message(FATAL_ERROR "gravewick-sim exited with ${rc}, expected ${RC}\n--- stdout ---\n${out}\n--- stderr (end) ---\n${err}")
endif()
if(NOT DEFINED OUTCOME)
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "a usage error must print nothing on stdout, got:\n${out}")
  endif()
  return()
endif()
string(REGEX MATCHALL "\n" newlines "${out}")
list(LENGTH newlines lines)
if(NOT lines EQUAL 1 OR NOT out MATCHES "\n$")
  message(FATAL_ERROR "expected exactly one line on stdout, got:\n${out}")
endif()
foreach(key outcome stars score kills time gold free_cash exp mode day night seed)
  string(JSON value ERROR_VARIABLE problem GET "${out}" ${key})
  if(problem)
    message(FATAL_ERROR "the result has no \"${key}\": ${out}")
  endif()
endforeach()
string(JSON outcome GET "${out}" outcome)
if(NOT outcome STREQUAL OUTCOME)
  message(FATAL_ERROR "outcome ${outcome}, expected ${OUTCOME}: ${out}")
endif()
