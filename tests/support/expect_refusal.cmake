# Runs the program EXE (the game, unless a test says otherwise) with ARGS (a list): exit code CODE and standard error matching MATCH.
# With EMPTY_OPTION (a list can't carry an empty value) the game gets
# `--headless --frames 5 <EMPTY_OPTION> ""` instead.
if(DEFINED EMPTY_OPTION)
  set(ARGS --headless --frames 5 ${EMPTY_OPTION})
  execute_process(COMMAND ${EXE} ${ARGS} "" RESULT_VARIABLE rc ERROR_VARIABLE err
    OUTPUT_VARIABLE out TIMEOUT 20)
else()
  execute_process(COMMAND ${EXE} ${ARGS} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out
    TIMEOUT 20)
endif()
if(NOT rc EQUAL ${CODE})
  message(FATAL_ERROR "${ARGS}: expected exit code ${CODE}, got ${rc}\n${err}")
endif()
if(NOT err MATCHES "${MATCH}")
  message(FATAL_ERROR "${ARGS}: the error does not say '${MATCH}': ${err}")
endif()
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines count)
if(count GREATER 3)
  message(FATAL_ERROR "${ARGS}: ${count} lines where one clear error was expected:\n${err}")
endif()
