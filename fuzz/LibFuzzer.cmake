# libFuzzer targets (clang only). The libraries they reach are built a second
# time with coverage instrumentation, AddressSanitizer and the undefined-behaviour
# checks (no recovery: an overflow is a finding like a crash), so the fuzzer sees
# inside them.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TAVIK_FUZZ needs clang (configure with CC=clang CXX=clang++)")
endif()

set(_fuzz_checks -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)

file(GLOB _fuzz_base_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/base/*.cpp
  ${CMAKE_SOURCE_DIR}/base/platform/*.cpp)
add_library(vdbase_fuzz STATIC ${_fuzz_base_sources})
target_include_directories(vdbase_fuzz PUBLIC ${CMAKE_SOURCE_DIR}/base)
target_compile_options(vdbase_fuzz PRIVATE -fsanitize=fuzzer-no-link ${_fuzz_checks})
target_link_libraries(vdbase_fuzz PUBLIC Threads::Threads ${CMAKE_DL_LIBS})

file(GLOB _fuzz_colour_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/colour/*.cpp)
add_library(vdcolour_fuzz STATIC ${_fuzz_colour_sources})
target_include_directories(vdcolour_fuzz PUBLIC ${CMAKE_SOURCE_DIR}/colour)
target_compile_options(vdcolour_fuzz PRIVATE -fsanitize=fuzzer-no-link ${_fuzz_checks})
target_link_libraries(vdcolour_fuzz PUBLIC vdbase_fuzz)

# The stand-in library, for its script lines, profiles and entry point.
pkg_check_modules(FUZZ_LCMS2 REQUIRED IMPORTED_TARGET lcms2)
pkg_check_modules(FUZZ_LIBTIFF REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(FUZZ_LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
file(GLOB _fuzz_applib_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/applib/*.cpp
  ${CMAKE_SOURCE_DIR}/applib/*/*.cpp)
list(REMOVE_ITEM _fuzz_applib_sources ${CMAKE_SOURCE_DIR}/applib/VDAppLibModule.cpp)
add_library(vdapplib_fuzz STATIC ${_fuzz_applib_sources})
target_include_directories(vdapplib_fuzz PUBLIC ${CMAKE_SOURCE_DIR}/applib)
target_compile_options(vdapplib_fuzz PRIVATE -fsanitize=fuzzer-no-link ${_fuzz_checks})
target_link_libraries(vdapplib_fuzz PUBLIC vdbase_fuzz PkgConfig::FUZZ_LCMS2 PkgConfig::FUZZ_LIBTIFF PRIVATE PkgConfig::FUZZ_LIBJPEG)

# The 3D view's scene script runs on the tests' recording renderer, so the
# view's OpenGL-free classes are instrumented too.
file(GLOB _fuzz_view3d_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/Source/VDwxClasses/view3d/GL*.cpp
  ${CMAKE_SOURCE_DIR}/Source/VDwxClasses/view3d/VDTrackball.cpp
  ${CMAKE_SOURCE_DIR}/Source/VDwxClasses/shell/VDwxPrefs.cpp)
# The two rendering paths call OpenGL themselves.
list(FILTER _fuzz_view3d_sources EXCLUDE REGEX "/GL(Legacy|Shader|PixelRead|Context)[^/]*\\.cpp$")
file(GLOB_RECURSE _fuzz_wx_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Source/VDwxClasses/*.cpp)
add_library(vdview3d_fuzz STATIC ${_fuzz_view3d_sources})
target_include_directories(vdview3d_fuzz PUBLIC ${CMAKE_SOURCE_DIR}/Source/VDwxClasses
  ${CMAKE_SOURCE_DIR}/tests/support)
target_compile_options(vdview3d_fuzz PRIVATE -fsanitize=fuzzer-no-link ${_fuzz_checks})
target_link_libraries(vdview3d_fuzz PUBLIC vdcolour_fuzz tavik_wx)

# The class library's text readers (file requests, geometry, patch lists, channel
# texts, validators, menu paths, ...) are pure functions in toolkit classes: the
# whole library is built instrumented so they link as they are, and the fuzzers
# call them without a display.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(OpenGL REQUIRED)
find_package(GLEW REQUIRED)
add_library(vdwx_fuzz STATIC ${_fuzz_wx_sources})
target_include_directories(vdwx_fuzz PUBLIC ${CMAKE_SOURCE_DIR}/Source/VDwxClasses)
target_compile_options(vdwx_fuzz PRIVATE -fsanitize=fuzzer-no-link ${_fuzz_checks})
target_link_libraries(vdwx_fuzz PUBLIC vdcolour_fuzz tavik_wx GLEW::GLEW OpenGL::GL PRIVATE OpenSSL::Crypto PkgConfig::GTK3)
target_precompile_headers(vdwx_fuzz PRIVATE <wx/wx.h>)
add_dependencies(vdwx_fuzz vdwx_class_pictures)
get_target_property(_vdwx_includes vdwx INCLUDE_DIRECTORIES)
target_include_directories(vdwx_fuzz PRIVATE ${_vdwx_includes})

foreach(_name ${TAVIK_FUZZ_TARGETS})
  add_executable(${_name} ${CMAKE_CURRENT_SOURCE_DIR}/${_name}.cpp)
  target_compile_options(${_name} PRIVATE -fsanitize=fuzzer ${_fuzz_checks})
  target_link_options(${_name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${_name} PRIVATE vdbase_fuzz tavik_warnings)
  tavik_fuzz_reach(${_name} _reach)
  if(_reach STREQUAL "view3d")
    target_link_libraries(${_name} PRIVATE vdview3d_fuzz)
  elseif(_reach STREQUAL "colour")
    target_link_libraries(${_name} PRIVATE vdcolour_fuzz)
  elseif(_reach STREQUAL "applib")
    target_link_libraries(${_name} PRIVATE vdapplib_fuzz)
  elseif(_reach STREQUAL "wx")
    target_link_libraries(${_name} PRIVATE vdwx_fuzz)
  elseif(_reach STREQUAL "graph")
    # The graph painter knows nothing of the toolkit: its fuzzer builds it from source.
    target_sources(${_name} PRIVATE ${CMAKE_SOURCE_DIR}/Source/VDwxClasses/graph/VDGraphPainter.cpp)
    target_include_directories(${_name} PRIVATE ${CMAKE_SOURCE_DIR}/Source/VDwxClasses)
  endif()
  set_target_properties(${_name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endforeach()
