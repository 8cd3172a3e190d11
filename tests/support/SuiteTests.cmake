# Read by CTest when it starts (a test include file): lists the tests of one
# test program and adds one CTest test per test suite, which runs the suite's
# tests in one process. Tests whose full name matches ALONE (the kill and
# crash tests, which may end their process, and tests that take minutes on a
# busy machine) run in a process each instead and are left out of their
# suite's run. Set before including: PROGRAM, NAME, WORKING_DIR, ALONE (may be
# empty), PROPERTIES (test properties, may be empty).
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${PROGRAM}")
  add_test("${NAME}_NOT_BUILT" "${NAME}_NOT_BUILT")
  return()
endif()

set(_listing "${WORKING_DIR}/${NAME}_tests.json")
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests "--gtest_output=json:${_listing}"
  WORKING_DIRECTORY "${WORKING_DIR}" TIMEOUT 60 RESULT_VARIABLE _result OUTPUT_QUIET ERROR_VARIABLE _error)
if(NOT _result EQUAL 0 OR NOT EXISTS "${_listing}")
  # A program that cannot list its tests fails as a test of its own, with why.
  add_test("${NAME}_LISTING" "${PROGRAM}" --gtest_list_tests)
  return()
endif()
file(READ "${_listing}" _json)

# Instantiations of one parameterised suite ("Prefix/Suite") run together, as
# one group named after the suite.
string(JSON _suites LENGTH "${_json}" testsuites)
math(EXPR _last_suite "${_suites} - 1")
set(_groups)
foreach(_s RANGE ${_last_suite})
  string(JSON _suite GET "${_json}" testsuites ${_s} name)
  set(_group "${_suite}")
  set(_pattern "${_suite}.*")
  if(_suite MATCHES "^[^/]+/([^/]+)$")
    set(_base "${CMAKE_MATCH_1}")
    if(NOT _base MATCHES "^[0-9]+$")
      set(_group "${_base}")
      set(_pattern "*/${_base}.*")
    endif()
  endif()
  string(MAKE_C_IDENTIFIER "${_group}" _key)
  if(NOT DEFINED _together_${_key})
    list(APPEND _groups "${_group}")
    set(_patterns_${_key} "")
    set(_alone_${_key} "")
    set(_together_${_key} 0)
  endif()
  if(NOT "${_pattern}" IN_LIST _patterns_${_key})
    list(APPEND _patterns_${_key} "${_pattern}")
  endif()
  string(JSON _tests LENGTH "${_json}" testsuites ${_s} testsuite)
  math(EXPR _last_test "${_tests} - 1")
  foreach(_t RANGE ${_last_test})
    string(JSON _test GET "${_json}" testsuites ${_s} testsuite ${_t} name)
    if(NOT "${ALONE}" STREQUAL "" AND "${_suite}.${_test}" MATCHES "${ALONE}")
      list(APPEND _alone_${_key} "${_suite}.${_test}")
    else()
      math(EXPR _together_${_key} "${_together_${_key}} + 1")
    endif()
  endforeach()
endforeach()

foreach(_group IN LISTS _groups)
  string(MAKE_C_IDENTIFIER "${_group}" _key)
  foreach(_test IN LISTS _alone_${_key})
    add_test("${NAME}:${_test}" "${PROGRAM}" "--gtest_filter=${_test}")
    set_tests_properties("${NAME}:${_test}" PROPERTIES WORKING_DIRECTORY "${WORKING_DIR}"
      SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]" ${PROPERTIES})
  endforeach()
  if(_together_${_key} GREATER 0)
    list(JOIN _patterns_${_key} ":" _filter)
    if(_alone_${_key})
      list(JOIN _alone_${_key} ":" _excluded)
      string(APPEND _filter "-${_excluded}")
    endif()
    add_test("${NAME}:${_group}" "${PROGRAM}" "--gtest_filter=${_filter}")
    set_tests_properties("${NAME}:${_group}" PROPERTIES WORKING_DIRECTORY "${WORKING_DIR}" ${PROPERTIES})
  endif()
endforeach()
