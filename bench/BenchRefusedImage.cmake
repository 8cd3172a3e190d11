# The colour-match benchmark given images the library refuses: each of its benchmarks, run on its
# own, must fail with the image not shown and the program end with 1, never time nothing and pass.
#   cmake -DPROGRAM=<executable> -DWORK_DIR=<folder> -DLIMIT=<seconds> -P BenchRefusedImage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/BenchHome.cmake)
file(WRITE "${WORK_DIR}/text.tif" "This is a line of text, not an image.\n")
file(WRITE "${WORK_DIR}/empty.tif" "")
set(_images "${WORK_DIR}/text.tif" "${WORK_DIR}/empty.tif" "${WORK_DIR}/missing.tif")
foreach(_benchmark BM_FittedView BM_LoadImage)
  foreach(_image ${_images})
    execute_process(COMMAND "${PROGRAM}" --benchmark_min_time=0.01 "--benchmark_filter=^${_benchmark}/"
      "--photo=${_image}"
      WORKING_DIRECTORY "${WORK_DIR}" TIMEOUT ${LIMIT} RESULT_VARIABLE _result ERROR_VARIABLE _errors
      OUTPUT_VARIABLE _output)
    if(NOT _result STREQUAL "1")
      message(FATAL_ERROR "${_benchmark} on ${_image} ended with ${_result}, not 1:\n${_output}${_errors}")
    endif()
    if(NOT _errors MATCHES "the work was not done: the image was not shown")
      message(FATAL_ERROR "${_benchmark} on ${_image} did not fail for its image:\n${_output}${_errors}")
    endif()
    if(_output MATCHES "${_benchmark}/[^\n]*[0-9] ms")
      message(FATAL_ERROR "${_benchmark} on ${_image} printed a figure:\n${_output}")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
