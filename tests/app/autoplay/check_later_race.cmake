# Two races in one process (`--races 2` from level LEVEL), then the same two as two processes
# on one data directory: the second race of the run must ride exactly as the fresh process
# rides it (same place, time, overtakes and kicks: nothing of the race before it or its
# result panel carried over), and the autopilot must never crawl (a
# stretch of more than 5 s below 30 km/h is reported on standard error).
#   cmake -DBIKERACE=... -DLEVEL=N -DDATA=dir -P check_later_race.cmake
function(ride dir args out_var)
  execute_process(
    COMMAND ${BIKERACE} run --headless --autoplay ${args} --data-dir ${dir}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${args}: exit status ${status}\n${err}")
  endif()
  if(err MATCHES "stayed below [0-9]+ km/h")
    message(FATAL_ERROR "${args}: the autopilot stalled:\n${err}")
  endif()
  string(STRIP "${out}" out)
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# What the ride decides: the report without the wall time and the saved totals.
function(ridden report out_var)
  string(REGEX REPLACE "\"wall_seconds\":[0-9.]+,\"coins\":[0-9]+,\"levelAt\":[0-9]+,\"saved\":(true|false)," "" r "${report}")
  set(${out_var} "${r}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${DATA}_run ${DATA}_fresh)
ride(${DATA}_run "--level;${LEVEL};--races;2" chained)
string(REPLACE "\n" ";" lines "${chained}")
list(LENGTH lines count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected two race reports, got:\n${chained}")
endif()
list(GET lines 0 first)
list(GET lines 1 second)
if(NOT second MATCHES "^\\{\"level\":([0-9]+),\"bike\":1,\"laps\":[123],\"result\":\"(win|loss)\",\"place\":[1-4],")
  message(FATAL_ERROR "the second race was not decided:\n${second}")
endif()
set(next ${CMAKE_MATCH_1})
# The same first race in a process of its own leaves the same settings behind.
ride(${DATA}_fresh "--level;${LEVEL}" alone_first)
ride(${DATA}_fresh "--level;${next}" alone)
file(REMOVE_RECURSE ${DATA}_run ${DATA}_fresh)
ridden("${first}" a)
ridden("${alone_first}" b)
if(NOT a STREQUAL b)
  message(FATAL_ERROR "the first races differ:\n  ${first}\n  ${alone_first}")
endif()
ridden("${second}" later)
ridden("${alone}" fresh)
if(NOT later STREQUAL fresh)
  message(FATAL_ERROR "the second race of a run rode differently from a fresh process's race of level ${next}:\n"
                      "  second race: ${second}\n  fresh race:  ${alone}")
endif()
message(STATUS "${second}")
