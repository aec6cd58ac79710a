# Runs the game with an unknown option: exit code 2 and one line naming it.
execute_process(COMMAND ${EXE} --headless --no-such-option RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "expected exit code 2, got ${rc}")
endif()
if(NOT err MATCHES "--no-such-option")
  message(FATAL_ERROR "the error does not name the option: ${err}")
endif()
