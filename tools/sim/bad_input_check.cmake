# Runs ombrel-sim on bad input: it must exit 2 with one line on stderr matching SAID, print nothing and
# write no echo.
string(REPLACE "|" ";" args "${ARGS}")
file(GLOB before "${WORK}/bad_*.echo")
execute_process(COMMAND ${EMULATOR} ${SIM} ${args} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
                TIMEOUT 60)
file(GLOB after "${WORK}/bad_*.echo")
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines count)
if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT count EQUAL 1 OR NOT before STREQUAL after OR NOT err MATCHES "${SAID}")
  message(FATAL_ERROR "rc ${rc}, stdout '${out}', stderr '${err}', echoes ${after}")
endif()
message(STATUS "${err}")
