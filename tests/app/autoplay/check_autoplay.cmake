# Runs one autoplay race on a fresh data dir and checks what a caller relies on: exit
# status 0 and, as the last line of standard output, the race's JSON report with a result.
# The autopilot must also never have crawled: a stretch of more than 5 s below 30 km/h with
# the rider on the bike is reported on standard error and fails the check.
#   cmake -DBIKERACE=... -DLEVEL=N -DDATA=dir -P check_autoplay.cmake
file(REMOVE_RECURSE ${DATA})
execute_process(
  COMMAND ${BIKERACE} run --headless --autoplay --level ${LEVEL} --data-dir ${DATA}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
file(REMOVE_RECURSE ${DATA})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\n${err}")
endif()
string(STRIP "${out}" out)
string(REGEX REPLACE ".*\n" "" last "${out}")
set(want "^\\{\"level\":${LEVEL},\"bike\":1,\"laps\":[123],\"result\":\"(win|loss)\",\"place\":[1-4],\"sim_seconds\":[0-9.]+,\"wall_seconds\":[0-9.]+,\"coins\":[0-9]+,\"levelAt\":[0-9]+,\"saved\":true,\"overtakes\":[0-9]+,\"kicks_given\":[0-9]+,\"kicks_taken\":[0-9]+\\}$")
if(NOT last MATCHES "${want}")
  message(FATAL_ERROR "last line is not a decided race's report:\n${last}\n${err}")
endif()
if(err MATCHES "stayed below [0-9]+ km/h")
  message(FATAL_ERROR "the autopilot stalled:\n${err}")
endif()
message(STATUS "${last}")
