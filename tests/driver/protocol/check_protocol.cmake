# Runs gravewick-sim --drive with INPUT on stdin and compares its stdout, line for line,
# with EXPECTED. Anything on stdout that is not a reply (a stray log line) fails the test.
execute_process(
  COMMAND "${SIM}" --drive --seed 1 --clock 2026-12-24T08:00:00 --ads fill
  INPUT_FILE "${INPUT}"
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gravewick-sim exited with ${rc}\n${err}")
endif()
file(READ "${EXPECTED}" expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "stdout differs from ${EXPECTED}\n--- got ---\n${out}\n--- stderr ---\n${err}")
endif()
