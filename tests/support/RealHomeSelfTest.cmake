# Shows that the look at the real home (RealHome.cmake) fails when a test
# writes, changes or removes anything where this program, its library or the
# toolkit keep the user's files, and passes when another program writes
# elsewhere in the home while the suite runs. Each row starts from a made-up
# home whose files are old, takes the first look, does one write and takes
# the second.
#
#   cmake -DCHECK=<RealHome.cmake> -DWORK=<scratch folder> -P RealHomeSelfTest.cmake
cmake_minimum_required(VERSION 3.25)

set(_home "${WORK}/home")
set(_snapshot "${WORK}/snapshot.txt")

function(_make_home)
  file(REMOVE_RECURSE "${_home}")
  file(MAKE_DIRECTORY "${_home}/.config/Tavik" "${_home}/.local/share/icc"
       "${_home}/Documents/old" "${_home}/.cache")
  file(WRITE "${_home}/.config/Tavik/Preferences.txt" "old")
  file(WRITE "${_home}/.local/share/icc/a.icc" "old")
  file(WRITE "${_home}/Documents/old/b.icc" "old")
  file(WRITE "${_home}/.local/share/recently-used.xbel" "old")
  file(WRITE "${_home}/.config/other.conf" "old")
  # Everything older than any write of a row, so that a change shows even on a
  # file system that keeps whole seconds.
  file(GLOB_RECURSE _all LIST_DIRECTORIES true "${_home}/*")
  execute_process(COMMAND touch -h -d "2020-01-01 00:00:00" "${_home}" ${_all} RESULT_VARIABLE _touched)
  if(NOT _touched EQUAL 0)
    message(FATAL_ERROR "cannot age the made-up home")
  endif()
endfunction()

# What the check answers for one write: 0 when it passed.
function(_look action path result)
  _make_home()
  set(_env ${CMAKE_COMMAND} -E env HOME=${_home} --unset=XDG_CONFIG_HOME --unset=XDG_DATA_HOME)
  execute_process(COMMAND ${_env} ${CMAKE_COMMAND} -DMODE=before -DSNAPSHOT=${_snapshot} -P ${CHECK}
                  RESULT_VARIABLE _before OUTPUT_QUIET ERROR_VARIABLE _error)
  if(NOT _before EQUAL 0)
    message(FATAL_ERROR "the first look failed: ${_error}")
  endif()
  set(_target "${_home}/${path}")
  if(action STREQUAL "write")
    get_filename_component(_folder "${_target}" DIRECTORY)
    file(MAKE_DIRECTORY "${_folder}")
    file(WRITE "${_target}" "new")
  elseif(action STREQUAL "folder")
    file(MAKE_DIRECTORY "${_target}")
  elseif(action STREQUAL "remove")
    file(REMOVE_RECURSE "${_target}")
  else()
    message(FATAL_ERROR "unknown action ${action}")
  endif()
  execute_process(COMMAND ${_env} ${CMAKE_COMMAND} -DMODE=after -DSNAPSHOT=${_snapshot} -P ${CHECK}
                  RESULT_VARIABLE _after OUTPUT_QUIET ERROR_VARIABLE _error)
  if(NOT _after EQUAL 0 AND NOT _error MATCHES "the tests wrote into the real home")
    message(FATAL_ERROR "the second look failed for another reason: ${_error}")
  endif()
  set(${result} ${_after} PARENT_SCOPE)
endfunction()

# action|path below the home|seen by the check
set(_rows
  "write|.config/Tavik/Preferences.txt|1"
  "write|.config/Tavik/.Preferences.txt.tavik-tmp-a1B2c3|1"
  "remove|.config/Tavik/Preferences.txt|1"
  "write|.local/share/Tavik/Reports/r.txt|1"
  "folder|.local/share/Tavik|1"
  "write|.local/share/icc/a.icc|1"
  "write|.local/share/icc/new.icc|1"
  "write|Documents/out.icc|1"
  "write|Documents/old/b.icc|1"
  "write|.local/share/recently-used.xbel|1"
  "remove|.local/share/recently-used.xbel|1"
  # Other programs' places.
  "write|.config/procps/toprc|0"
  "folder|.config/pulse|0"
  "write|.config/other.conf|0"
  "write|.cache/fontconfig/cache|0"
  "write|.local/share/other/x|0"
  "write|.local/state/wireplumber/state|0"
  "write|.bash_history|0"
  # Shared with every program the user runs; the tests move files to the trash of their own homes.
  "write|.local/share/Trash/files/a.icc|0"
)
set(_failed)
foreach(_row IN LISTS _rows)
  string(REPLACE "|" ";" _fields "${_row}")
  list(GET _fields 0 _action)
  list(GET _fields 1 _path)
  list(GET _fields 2 _seen)
  _look(${_action} "${_path}" _result)
  if(_seen AND _result EQUAL 0)
    list(APPEND _failed "${_action} ${_path}: not seen")
  elseif(NOT _seen AND NOT _result EQUAL 0)
    list(APPEND _failed "${_action} ${_path}: taken for a write of the tests")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
if(_failed)
  list(JOIN _failed "\n  " _text)
  message(FATAL_ERROR "the look at the real home judged wrongly:\n  ${_text}")
endif()
message(STATUS "the look at the real home sees every write of ours and no other")
