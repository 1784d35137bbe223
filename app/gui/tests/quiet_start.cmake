# Starts the program as ./run.sh does, up to its first painted frame, in a home folder of
# its own, and fails when it wrote anything to its error stream: a user who starts the
# program from a terminal must not meet the toolkit's complaints there.
#   cmake -DPROGRAM=<path to quillaby> -DHOME_DIR=<empty folder> -P quiet_start.cmake
file(REMOVE_RECURSE "${HOME_DIR}")
file(MAKE_DIRECTORY "${HOME_DIR}")
set(ENV{HOME} "${HOME_DIR}")
set(ENV{XDG_CONFIG_HOME} "${HOME_DIR}/.config")
set(ENV{XDG_DATA_HOME} "${HOME_DIR}/.local/share")
set(ENV{QB_STARTUP_PROBE} "1")
execute_process(COMMAND "${PROGRAM}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The program ended with ${status}:\n${out}\n${err}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "The program wrote to its error stream on start:\n${err}")
endif()
