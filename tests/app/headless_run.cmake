# Runs the game headless for a few frames and checks it exits cleanly with a PNG written, and that a
# bad, out-of-range or repeated option is refused with exit code 2.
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
foreach(bad "--frames;nope" "--frames;99999999999999999999" "--headless;--frames;1;--frames;2")
  execute_process(COMMAND ${GAME} ${bad} RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
  if(NOT code EQUAL 2)
    message(FATAL_ERROR "the bad options ${bad} exited with ${code}, not 2")
  endif()
endforeach()
