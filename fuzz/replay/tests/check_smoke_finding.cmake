# The smoke run of a replay program finds the planted fault of stop_word_target, saves
# the input under the seed and change number it printed before the program ends, fails,
# and finds the same input again from the same seed; the saved input fails alone too.
# Run as: cmake -DREPLAY=<program> -DCORPUS=<folder> -DDICT=<file> -DWORK=<folder> -P this

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/first" "${WORK}/second")

function(run_smoke folder out_result out_saved)
  execute_process(COMMAND "${REPLAY}" --seed=5 --mutations=20000 --seconds=30 "--dict=${DICT}"
                          "--save=${WORK}/${folder}" "${CORPUS}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT output MATCHES "mutating with seed 5")
    message(FATAL_ERROR "the smoke did not print its seed:\n${output}")
  endif()
  file(GLOB saved "${WORK}/${folder}/mutation-stop_word_target-seed5-*")
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_saved} "${saved}" PARENT_SCOPE)
endfunction()

run_smoke(first result saved)
if(result EQUAL 0)
  message(FATAL_ERROR "the smoke did not fail on the planted fault")
endif()
list(LENGTH saved count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one saved input, found: ${saved}")
endif()
file(READ "${saved}" text)
if(NOT text MATCHES "QBSTOP")
  message(FATAL_ERROR "the saved input is not the one that failed: ${text}")
endif()

run_smoke(second result again)
get_filename_component(first_name "${saved}" NAME)
get_filename_component(second_name "${again}" NAME)
if(result EQUAL 0 OR NOT first_name STREQUAL second_name)
  message(FATAL_ERROR "the same seed found ${second_name}, not ${first_name}")
endif()
file(READ "${again}" second_text)
if(NOT second_text STREQUAL text)
  message(FATAL_ERROR "the same seed made another input")
endif()

execute_process(COMMAND "${REPLAY}" "${saved}" RESULT_VARIABLE alone OUTPUT_QUIET ERROR_QUIET)
if(alone EQUAL 0)
  message(FATAL_ERROR "the saved input passes when replayed alone")
endif()
