# Plays a whole run from stage 5 with the bot, headless, and checks that the game quits by itself at
# the title (well before the frame cap) with the run in the ledger, its echo written, and the last frame kept
# as the screenshot asked for.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${GAME} --headless --bot --stage 5 --seed 20240101 --data ${OUT}/data --frames 2000000
                        --screenshot ${OUT}/last.png
                RESULT_VARIABLE code ERROR_VARIABLE errors)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the bot's run exited with ${code}: ${errors}")
endif()
file(READ ${OUT}/data/runs.txt runs)
if(NOT runs MATCHES "^ledger 1\nrun ([0-9]+) [^\n]* 20240101 [^\n]*\n$")
  message(FATAL_ERROR "runs.txt does not hold the one run: ${runs}")
endif()
set(echo ${OUT}/data/echoes/${CMAKE_MATCH_1}.txt)
if(NOT EXISTS ${echo})
  message(FATAL_ERROR "the run's echo ${echo} was not written")
endif()
file(READ ${echo} head LIMIT 14)
if(NOT head STREQUAL "ombrel-echo 1\n")
  message(FATAL_ERROR "the echo does not start as an echo: ${head}")
endif()
if(NOT EXISTS ${OUT}/last.png)
  message(FATAL_ERROR "the run quit at the title without writing its screenshot")
endif()
