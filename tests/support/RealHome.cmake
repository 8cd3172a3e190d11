# The tests write only into their own temporary folders (the test mains give
# each process a private home). Run by CTest before and after all tests: the
# first run notes what the real home holds where the program and the toolkit
# put the user's files, the second fails on anything new there.
#
#   cmake -DMODE=before|after -DSNAPSHOT=<file> -P RealHome.cmake
cmake_minimum_required(VERSION 3.25)

set(_home "$ENV{HOME}")
if(_home STREQUAL "" OR _home STREQUAL "/" OR NOT IS_DIRECTORY "${_home}")
  message(STATUS "no real home to watch (HOME is \"${_home}\")")
  file(WRITE "${SNAPSHOT}" "")
  return()
endif()

# Each folder on its own level: a new entry anywhere deeper shows as a change
# of these only when it is new at their level, but the folders below churn
# with tools that have nothing to do with the tests (compiler caches).
set(_entries)
foreach(_folder "" .config .local .local/share .local/state .cache Pictures Documents Desktop)
  set(_dir "${_home}")
  if(NOT _folder STREQUAL "")
    string(APPEND _dir "/${_folder}")
  endif()
  if(IS_DIRECTORY "${_dir}" AND NOT IS_SYMLINK "${_dir}")
    file(GLOB _found LIST_DIRECTORIES true "${_dir}/*" "${_dir}/.*")
    list(APPEND _entries ${_found})
  endif()
endforeach()
list(REMOVE_DUPLICATES _entries)
list(SORT _entries)

if(MODE STREQUAL "before")
  string(JOIN "\n" _text ${_entries})
  file(WRITE "${SNAPSHOT}" "${_text}\n")
elseif(MODE STREQUAL "after")
  if(NOT EXISTS "${SNAPSHOT}")
    message(FATAL_ERROR "no snapshot of the real home was taken before the tests (${SNAPSHOT})")
  endif()
  file(STRINGS "${SNAPSHOT}" _before)
  set(_new)
  foreach(_entry IN LISTS _entries)
    if(NOT _entry IN_LIST _before)
      list(APPEND _new "${_entry}")
    endif()
  endforeach()
  if(_new)
    list(JOIN _new "\n  " _text)
    message(FATAL_ERROR "the tests wrote into the real home ${_home}:\n  ${_text}")
  endif()
  message(STATUS "nothing new in the real home ${_home}")
else()
  message(FATAL_ERROR "MODE is before or after")
endif()
