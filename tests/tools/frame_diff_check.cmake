# The frame comparer that the Arm build's frames are judged by: it must pass a frame against itself only,
# fail frames that differ or differ in size, and refuse bad input, each with the exit code it promises.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
foreach(shot "early|3|90x195" "later|90|90x195" "wider|3|100x195")
  string(REPLACE "|" ";" shot "${shot}")
  list(GET shot 0 name)
  list(GET shot 1 frames)
  list(GET shot 2 size)
  execute_process(COMMAND ${GAME} --headless --frames ${frames} --size ${size} --data ${OUT}/data
                          --screenshot ${OUT}/${name}.png RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the game exited with ${code} taking ${name}.png")
  endif()
endforeach()
# Each case: the exit code, what is printed (a regular expression), then the arguments.
set(cases
  "0|^0 of 17550 pixels differ by more than 0 \\(largest difference 0\\)|early.png|early.png|0"
  "1|^[1-9][0-9]* of 17550 pixels differ by more than 0|early.png|later.png|0"
  "0|^0 of 17550 pixels differ by more than 255|early.png|later.png|255"
  "1|the sizes differ: 90x195 and 100x195|early.png|wider.png|0"
  "2|is not a readable image|early.png|missing.png|0"
  "2|tolerance must be a level from 0 to 255|early.png|early.png|256"
  "2|usage|early.png"
)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" args "${case}")
  list(POP_FRONT args expected said)
  execute_process(COMMAND ${DIFF} ${args} WORKING_DIRECTORY ${OUT} RESULT_VARIABLE code OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  if(NOT code EQUAL expected OR NOT out MATCHES "${said}")
    message(FATAL_ERROR "ombrel-frame-diff ${args} exited with ${code} (not ${expected}) saying: ${out}")
  endif()
endforeach()
