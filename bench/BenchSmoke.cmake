# One short run of a benchmark executable, so that a benchmark that hangs, asserts or crashes
# fails the tests; its figures are not looked at. It runs in a fresh folder of its own with a
# private home, so whatever it writes stays there.
#   cmake -DPROGRAM=<executable> -DWORK_DIR=<folder> -DLIMIT=<seconds> -P BenchSmoke.cmake
# Under scripts/test, a window benchmark gets an X display of the pool ("id:NN,slots:1").
if(DEFINED ENV{CTEST_RESOURCE_GROUP_0_DISPLAY})
  string(REGEX MATCH "id:([0-9]+)" _id "$ENV{CTEST_RESOURCE_GROUP_0_DISPLAY}")
  # A string test, not a truth test: the pool's first server is often display 0.
  if(NOT "${CMAKE_MATCH_1}" STREQUAL "")
    set(ENV{DISPLAY} ":${CMAKE_MATCH_1}")
  endif()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/BenchHome.cmake)
# This version of the benchmark library takes the least time in seconds, without a unit.
# Every benchmark of the program in this one process: a program that starts one process per
# benchmark when run whole does not here, so the run needs one display connection only.
execute_process(COMMAND "${PROGRAM}" --benchmark_min_time=0.01 --benchmark_filter=.
  WORKING_DIRECTORY "${WORK_DIR}" TIMEOUT ${LIMIT} RESULT_VARIABLE _result)
if(NOT _result STREQUAL "0")
  message(FATAL_ERROR "${PROGRAM} failed in its short run: ${_result}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
