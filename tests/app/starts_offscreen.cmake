# Starts zephyl on the offscreen platform; it must still be running (event loop) when stopped.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${ZEPHYL}
    RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 3)
if(NOT status MATCHES "timeout")
    message(FATAL_ERROR "zephyl ended on its own with '${status}'; stderr: ${err}")
endif()
