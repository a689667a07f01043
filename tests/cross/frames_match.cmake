# Plays the same options on the host's game and on the Arm game under qemu and compares the last frames.
include(${CMAKE_CURRENT_LIST_DIR}/host_build.cmake)
ombrel_play(host ${HOST_GAME})
ombrel_play(arm ${EMULATOR} ${ARM_GAME})
execute_process(COMMAND ${DIFF} ${OUT}/host.png ${OUT}/arm.png 0 RESULT_VARIABLE code OUTPUT_VARIABLE said
                ERROR_VARIABLE said)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the Arm frame is not the host's: ${said}(${OUT}/host.png, ${OUT}/arm.png)")
endif()
message(STATUS "${said}")
