# A source folder holds one concern of a library. It adds its sources to the
# library's target and names the folders its includes may reach: the sibling
# folders of the same library by name, and any folder under another source
# root by that root's path from the top (Source/VDwxClasses). The
# IncludeLayering test holds every include of the folder to that list.
function(tavik_source_folder target)
  cmake_parse_arguments(PARSE_ARGV 1 _folder "" "" "MAY_USE;EXCLUDE")
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(_excluded ${_folder_EXCLUDE})
    list(REMOVE_ITEM _sources ${CMAKE_CURRENT_SOURCE_DIR}/${_excluded})
  endforeach()
  target_sources(${target} PRIVATE ${_sources})
  string(JOIN "," _may_use ${_folder_MAY_USE})
  set_property(GLOBAL APPEND PROPERTY TAVIK_SOURCE_FOLDERS "${CMAKE_CURRENT_SOURCE_DIR}=${_may_use}")
endfunction()
