# Runs the built-in player for 25 visits and checks that it meets every
# mini-game whose stage table is shipped, and that the stain game's visits
# all end cleared with the grade Great.
#   cmake -DEXE=<washday> -DASSETS=<asset dir> -DDATA=<scratch dir> -P expect_autoplay.cmake
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${EXE} --headless --seed 1 --autoplay 25 --data-dir ${DATA} --assets ${ASSETS}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${DATA})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "autoplay exited with ${rc}:\n${out}\n${err}")
endif()
if(NOT out MATCHES "autoplay done: 25 visits")
  message(FATAL_ERROR "autoplay did not finish its 25 visits:\n${out}")
endif()
foreach(game 1 2 3 4 5)
  if(EXISTS "${ASSETS}/MasterData/Game${game}Stage.csv")
    if(NOT out MATCHES "visit [0-9]+ level [0-9]+ game ${game} stage [0-9]+ grade ")
      message(FATAL_ERROR "25 visits never met mini-game ${game}:\n${out}")
    endif()
  endif()
endforeach()
string(REGEX MATCHALL "game 5 stage [0-9]+ grade [A-Za-z]+ [a-z]+" stains "${out}")
foreach(line IN LISTS stains)
  if(NOT line MATCHES "grade Great cleared$")
    message(FATAL_ERROR "a stain visit did not end cleared with Great: ${line}")
  endif()
endforeach()
