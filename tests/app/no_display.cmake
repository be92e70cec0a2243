# Runs zephyl with no display and no chosen platform: exit status 1 and one line on stderr.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            --unset=QT_QPA_PLATFORM ${ZEPHYL}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
if(NOT status EQUAL 1)
    message(FATAL_ERROR "exit status ${status}, expected 1; stderr: ${err}")
endif()
if(NOT err MATCHES "^zephyl: no display[^\n]*\n$")
    message(FATAL_ERROR "expected one line beginning 'zephyl: no display', got: '${err}'")
endif()
