# Two races in one process (`--races 2` from level LEVEL): the second race, coming after a
# result panel, an interstitial and a reload of the race scene, must be decided and ridden
# without a crawl, as a fresh race is: a stretch of more than 5 s below 30 km/h with the rider
# on the bike (reported on standard error) fails the check.
#   cmake -DBIKERACE=... -DLEVEL=N -DDATA=dir -P check_later_race.cmake
file(REMOVE_RECURSE ${DATA})
execute_process(
  COMMAND ${BIKERACE} run --headless --autoplay --level ${LEVEL} --races 2 --data-dir ${DATA}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
file(REMOVE_RECURSE ${DATA})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\n${err}")
endif()
if(err MATCHES "stayed below [0-9]+ km/h")
  message(FATAL_ERROR "the autopilot stalled:\n${err}")
endif()
string(STRIP "${out}" out)
string(REPLACE "\n" ";" lines "${out}")
list(LENGTH lines count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected two race reports, got:\n${out}\n${err}")
endif()
list(GET lines 0 first)
list(GET lines 1 second)
# After a win the panel leads to the next level, after a loss to the same one again.
if(first MATCHES "\"result\":\"win\"")
  math(EXPR next "${LEVEL} + 1")
else()
  set(next ${LEVEL})
endif()
if(NOT second MATCHES "^\\{\"level\":${next},\"bike\":1,\"laps\":[123],\"result\":\"(win|loss)\",\"place\":[1-4],")
  message(FATAL_ERROR "the second race is not a decided race of level ${next}:\n${second}\n${err}")
endif()
message(STATUS "${second}")
