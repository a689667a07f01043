# Runs the game headless for a few frames and checks it exits cleanly with a PNG written, and that a
# bad, out-of-range or repeated option, or a screenshot path that is no file, is refused with exit code 2.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${GAME} --headless --frames 3 --size 90x195 --data ${OUT}/data --screenshot ${OUT}/shot.png
                RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the headless run exited with ${code}")
endif()
file(READ ${OUT}/shot.png signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "no PNG was written (${signature})")
endif()
foreach(bad "--screenshot;${OUT}" "--frames;nope" "--frames;99999999999999999999" "--headless;--frames;1;--frames;2")
  execute_process(COMMAND ${GAME} ${bad} RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
  if(NOT code EQUAL 2)
    message(FATAL_ERROR "the bad options ${bad} exited with ${code}, not 2")
  endif()
endforeach()
# Under a file-size limit the screenshot cannot be written: that is logged and the exit is 1, never
# death by SIGXFSZ.
execute_process(COMMAND sh -c "ulimit -f 0 && exec \"$0\" --headless --frames 2 --size 90x195 --data \"$1\" --screenshot \"$2\""
                ${GAME} ${OUT}/data ${OUT}/limited.png RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT code EQUAL 1 OR NOT err MATCHES "File too large")
  message(FATAL_ERROR "under a file-size limit the run exited with ${code}: ${err}")
endif()
