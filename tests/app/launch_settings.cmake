# The game's own launch settings: a seed or a stage that is not such a number, and an assets folder that
# is not there, are refused with exit code 2 before anything starts; good values start the board; and
# with no display and no --headless the game says so in one line and exits 1 instead of running unseen.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

function(expect_exit code)
  execute_process(COMMAND ${GAME} ${ARGN} --data ${OUT}/data RESULT_VARIABLE got OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT got EQUAL code)
    message(FATAL_ERROR "ombrel ${ARGN} exited with ${got}, not ${code}:\n${out}${err}")
  endif()
  set(last_error "${err}" PARENT_SCOPE)
endfunction()

foreach(seed -1 +5 " 7" 0x10 18446744073709551616 "")
  expect_exit(2 --headless --frames 1 --seed "${seed}")
  if(NOT last_error MATCHES "--seed")
    message(FATAL_ERROR "the refusal of the seed \"${seed}\" does not name --seed: ${last_error}")
  endif()
endforeach()
foreach(stage 0 6 -1 two 1.5)
  expect_exit(2 --headless --frames 1 --stage ${stage})
  if(NOT last_error MATCHES "--stage")
    message(FATAL_ERROR "the refusal of the stage \"${stage}\" does not name --stage: ${last_error}")
  endif()
endforeach()
expect_exit(2 --headless --frames 1 --assets ${OUT}/no-such-folder)

expect_exit(0 --headless --frames 3 --size 90x195 --stage 5 --seed 18446744073709551615 --no-bosses)
expect_exit(0 --headless --frames 3 --size 90x195 --seed 0 --assets ${ASSETS})

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                        ${GAME} --frames 3 --data ${OUT}/data
                RESULT_VARIABLE got ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 60)
if(NOT got EQUAL 1)
  message(FATAL_ERROR "with no display the game exited with ${got}, not 1:\n${out}${err}")
endif()
if(NOT err MATCHES "no display" OR NOT err MATCHES "--headless")
  message(FATAL_ERROR "with no display the game did not say so and suggest --headless:\n${err}")
endif()

# --stage is a development aid for its own launch: nothing of it is kept for the next plain launch.
expect_exit(0 --headless --frames 3 --size 90x195 --stage 4)
if(EXISTS ${OUT}/data/preferences.txt)
  file(READ ${OUT}/data/preferences.txt prefs)
  if(prefs MATCHES "ombrel.debug.stage")
    message(FATAL_ERROR "--stage was stored for later launches: ${prefs}")
  endif()
endif()

# Values that could only fail after the whole run, or would leave game time standing, are refused at
# start-up with exit code 2 and one line that names the option.
foreach(bad "--screenshot|" "--screenshot|${OUT}/no-such-folder/shot.png" "--frame-ms|5e-324" "--data|--bot"
            "--data|")
  string(REPLACE "|" ";" args "${bad}")
  execute_process(COMMAND ${GAME} --headless --frames 1 ${args} RESULT_VARIABLE got OUTPUT_QUIET ERROR_VARIABLE err)
  list(GET args 0 option)
  string(REGEX MATCH "^[^\n]*" first "${err}")
  if(NOT got EQUAL 2 OR NOT first MATCHES "^${option}")
    message(FATAL_ERROR "ombrel ${args} exited with ${got} saying:\n${err}")
  endif()
endforeach()
if(EXISTS ${CMAKE_CURRENT_BINARY_DIR}/--bot)
  message(FATAL_ERROR "--data --bot made a folder named --bot")
endif()

# A second copy of the game on a data folder in use says so in one line and exits 1, touching nothing.
execute_process(COMMAND flock ${OUT}/data/instance.lock ${GAME} --headless --frames 3 --data ${OUT}/data
                RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines count)
if(NOT got EQUAL 1 OR NOT err MATCHES "is in use" OR NOT count EQUAL 1)
  message(FATAL_ERROR "a second copy on the folder exited with ${got} saying:\n${out}${err}")
endif()
