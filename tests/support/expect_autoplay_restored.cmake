# The built-in player plays on through the "Progress restored" notice: two
# visits, the save file cut to one byte, then two more visits that start at
# the level the first two reached.
#   cmake -DEXE=<washday> -DASSETS=<asset dir> -DDATA=<scratch dir> -P expect_autoplay_restored.cmake
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${EXE} --headless --seed 1 --autoplay 2 --data-dir ${DATA} --assets ${ASSETS}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "autoplay done: 2 visits, level ([0-9]+)")
  file(REMOVE_RECURSE ${DATA})
  message(FATAL_ERROR "first run exited with ${rc}:\n${out}\n${err}")
endif()
set(level ${CMAKE_MATCH_1})
file(WRITE ${DATA}/save.db "x")
execute_process(COMMAND ${EXE} --headless --seed 2 --autoplay 2 --data-dir ${DATA} --assets ${ASSETS}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB kept ${DATA}/save.db.corrupt-*)
file(REMOVE_RECURSE ${DATA})
if(NOT rc EQUAL 0 OR NOT out MATCHES "autoplay done: 2 visits")
  message(FATAL_ERROR "autoplay over a restored save exited with ${rc}:\n${out}\n${err}")
endif()
if(NOT out MATCHES "visit 1 level ${level} ")
  message(FATAL_ERROR "the restored run did not start at level ${level}:\n${out}")
endif()
if(NOT err MATCHES "restored" OR NOT kept)
  message(FATAL_ERROR "the damaged file was not kept and restored:\n${err}")
endif()
