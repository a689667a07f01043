# The bot plays a whole run from stage 5 on both games; the Arm run must be recorded with the same numbers and
# the same echo as the host's, and that echo must replay on the host's simulator to what the Arm simulator
# and the run's own ledger line say.
include(${CMAKE_CURRENT_LIST_DIR}/host_build.cmake)
set(OPTIONS "--headless|--bot|--stage|5|--seed|20240101|--frames|2000000")
ombrel_play(host ${HOST_GAME})
ombrel_play(arm ${EMULATOR} ${ARM_GAME})

# Everything in the ledger line but the run id and date, which are the clock's.
foreach(side host arm)
  file(READ ${OUT}/${side}/runs.txt runs)
  if(NOT runs MATCHES "^ledger 1\nrun ([0-9]+) [^ ]+ ([^\n]*)\n$")
    message(FATAL_ERROR "the ${side} runs.txt does not hold one run: ${runs}")
  endif()
  set(${side}_line "${CMAKE_MATCH_2}")
  file(READ ${OUT}/${side}/echoes/${CMAKE_MATCH_1}.txt ${side}_echo)
endforeach()
if(NOT arm_line STREQUAL host_line)
  message(FATAL_ERROR "the Arm run was recorded as '${arm_line}', the host's as '${host_line}'")
endif()
if(NOT arm_echo STREQUAL host_echo)
  message(FATAL_ERROR "the Arm run's echo differs from the host's")
endif()

file(WRITE ${OUT}/arm.echo "${arm_echo}")
execute_process(COMMAND ${HOST_SIM} replay ${OUT}/arm.echo RESULT_VARIABLE host_code OUTPUT_VARIABLE on_host)
execute_process(COMMAND ${EMULATOR} ${ARM_SIM} replay ${OUT}/arm.echo RESULT_VARIABLE arm_code
                OUTPUT_VARIABLE on_arm)
if(NOT host_code EQUAL 0 OR NOT arm_code EQUAL 0 OR NOT on_host STREQUAL on_arm)
  message(FATAL_ERROR "the echo replays differently\non the host (${host_code}):\n${on_host}on Arm (${arm_code}):\n${on_arm}")
endif()
# The ledger line: start stage, stage, milliseconds, scored, score, ...
string(REPLACE " " ";" fields "${arm_line}")
list(GET fields 1 stage)
list(GET fields 2 ms)
list(GET fields 4 score)
if(NOT on_host MATCHES "\nstage ${stage}\nscore ${score}\nticks ${ms}\n")
  message(FATAL_ERROR "the replay does not reach the run's stage ${stage}, score ${score}, ${ms} ms:\n${on_host}")
endif()
message(STATUS "${on_host}")
