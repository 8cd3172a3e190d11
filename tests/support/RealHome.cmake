# The tests write only into their own temporary folders (the test mains give
# each process a private home). Run by CTest before and after all tests: the
# first run notes what the real home holds where this program, its library
# and the toolkit put the user's files, the second fails on anything new,
# changed or gone there. Only those places are watched: other programs write
# elsewhere in the home while the suite runs (a developer's session, tools),
# which is no concern of the tests. RealHomeSelfTest.cmake shows both.
#
#   cmake -DMODE=before|after -DSNAPSHOT=<file> -P RealHome.cmake
cmake_minimum_required(VERSION 3.25)

set(_home "$ENV{HOME}")
if(_home STREQUAL "" OR _home STREQUAL "/" OR NOT IS_DIRECTORY "${_home}")
  message(STATUS "no real home to watch (HOME is \"${_home}\")")
  file(WRITE "${SNAPSHOT}" "")
  return()
endif()

# The folders the program finds as it does: the environment's when absolute.
function(_xdg variable fallback result)
  set(_value "$ENV{${variable}}")
  if(NOT IS_ABSOLUTE "${_value}")
    set(_value "${_home}/${fallback}")
  endif()
  set(${result} "${_value}" PARENT_SCOPE)
endfunction()
_xdg(XDG_CONFIG_HOME .config _config)
_xdg(XDG_DATA_HOME .local/share _data)
set(_watched
  "${_config}/Tavik"                 # the configuration folder
  "${_data}/Tavik"                   # the program's data
  "${_data}/icc"                     # the user's profiles
  "${_home}/Documents"               # where load and save dialogs start
  "${_data}/recently-used.xbel")     # the toolkit's recent-files list
if(IS_ABSOLUTE "$ENV{XDG_DOCUMENTS_DIR}")
  list(APPEND _watched "$ENV{XDG_DOCUMENTS_DIR}")
endif()
list(REMOVE_DUPLICATES _watched)

# Each watched place and everything below it, with its time of change (to the
# microsecond where the file system keeps it) and size: a new entry, a changed
# or replaced file (saves rename a new file into place) and a removed one all
# show.
set(_entries)
foreach(_place IN LISTS _watched)
  if(NOT EXISTS "${_place}" AND NOT IS_SYMLINK "${_place}")
    list(APPEND _entries "${_place} (none)")
    continue()
  endif()
  set(_found "${_place}")
  if(IS_DIRECTORY "${_place}" AND NOT IS_SYMLINK "${_place}")
    file(GLOB_RECURSE _below LIST_DIRECTORIES true "${_place}/*")
    list(APPEND _found ${_below})
  endif()
  foreach(_entry IN LISTS _found)
    file(TIMESTAMP "${_entry}" _time "%s.%f" UTC)
    set(_size 0)
    if(NOT IS_DIRECTORY "${_entry}" AND EXISTS "${_entry}")
      file(SIZE "${_entry}" _size)
    endif()
    list(APPEND _entries "${_entry} ${_time} ${_size}")
  endforeach()
endforeach()
list(SORT _entries)
string(JOIN "\n" _text ${_entries})

if(MODE STREQUAL "before")
  file(WRITE "${SNAPSHOT}" "${_text}\n")
elseif(MODE STREQUAL "after")
  if(NOT EXISTS "${SNAPSHOT}")
    message(FATAL_ERROR "no snapshot of the real home was taken before the tests (${SNAPSHOT})")
  endif()
  file(READ "${SNAPSHOT}" _before_text)
  if(NOT _before_text STREQUAL "${_text}\n")
    # Named one by one only when something differs.
    file(STRINGS "${SNAPSHOT}" _before)
    set(_changes)
    foreach(_entry IN LISTS _entries)
      if(NOT _entry IN_LIST _before)
        list(APPEND _changes "now: ${_entry}")
      endif()
    endforeach()
    foreach(_entry IN LISTS _before)
      if(NOT _entry IN_LIST _entries)
        list(APPEND _changes "was: ${_entry}")
      endif()
    endforeach()
    list(JOIN _changes "\n  " _list)
    message(FATAL_ERROR "the tests wrote into the real home ${_home}:\n  ${_list}")
  endif()
  message(STATUS "nothing changed where the program keeps files in the real home ${_home}")
else()
  message(FATAL_ERROR "MODE is before or after")
endif()
