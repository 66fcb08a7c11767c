# The demo writes its whole transcript on standard output and nothing on
# standard error, so that it can be redirected into one file or a pager:
# each of the four runs is shown with its status, and the hand-over deck.
# Invoked with BIN_DIR and SOURCE_DIR set.
execute_process(COMMAND ${CMAKE_COMMAND} -DBIN_DIR=${BIN_DIR} -P ${SOURCE_DIR}/cmake/run_demo.cmake
                WORKING_DIRECTORY ${SOURCE_DIR}
                OUTPUT_VARIABLE output
                ERROR_VARIABLE errors
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the demo ended with status ${status}")
endif()
if(NOT errors STREQUAL "")
    message(FATAL_ERROR "the demo wrote on standard error:\n${errors}")
endif()
string(REGEX MATCHALL "\\(exit status 0\\)\n" runs "${output}")
list(LENGTH runs run_count)
string(FIND "${output}" "written into" handover)
string(FIND "${output}" "output eccentric anomaly = " last_line)
if(NOT run_count EQUAL 4 OR handover EQUAL -1 OR last_line EQUAL -1)
    message(FATAL_ERROR "the demo's standard output lacks part of the transcript:\n${output}")
endif()
