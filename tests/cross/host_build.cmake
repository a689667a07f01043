# The host build the Arm build is checked against: its game and simulator must be there.
foreach(tool app/ombrel tools/sim/ombrel-sim)
  if(NOT EXISTS ${HOST}/${tool})
    message(FATAL_ERROR "no host ${tool} in '${HOST}': build the dev preset first (or set OMBREL_HOST_BUILD)")
  endif()
endforeach()
set(HOST_GAME ${HOST}/app/ombrel)
set(HOST_SIM ${HOST}/tools/sim/ombrel-sim)

# ombrel_play(<side> <game...>): runs one side's game with OPTIONS in a fresh data folder OUT/<side>
# (holding PREFS as its preferences unless PREFS is "-" or unset), writing OUT/<side>.png.
function(ombrel_play side)
  set(data ${OUT}/${side})
  file(REMOVE_RECURSE ${data})
  file(MAKE_DIRECTORY ${data})
  if(PREFS AND NOT PREFS STREQUAL "-")
    file(WRITE ${data}/preferences.txt "${PREFS}\n")
  endif()
  string(REPLACE "|" ";" options "${OPTIONS}")
  execute_process(COMMAND ${ARGN} ${options} --data ${data} --screenshot ${OUT}/${side}.png
                  RESULT_VARIABLE code ERROR_VARIABLE errors)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the ${side} game exited with ${code}: ${errors}")
  endif()
endfunction()
