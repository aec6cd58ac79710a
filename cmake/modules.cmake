# One static library per group of source folders. Sources are globbed so a new
# file needs no CMake edit; a folder that breaks only breaks its own target.
#   washday_module(<target> DIRS <dir under src>... [EXCLUDE <dir>...] LIBS <linked targets>...)
function(washday_module name)
  cmake_parse_arguments(M "" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
  set(_srcs)
  foreach(d IN LISTS M_DIRS)
    file(GLOB_RECURSE _s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${d}/*.cpp ${CMAKE_SOURCE_DIR}/src/${d}/*.c)
    list(APPEND _srcs ${_s})
  endforeach()
  foreach(x IN LISTS M_EXCLUDE)
    list(FILTER _srcs EXCLUDE REGEX "/src/${x}/")
  endforeach()
  if(_srcs)
    add_library(${name} STATIC ${_srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_LIBS})
  endif()
endfunction()

# One test executable per group of test folders.
#   washday_tests(<target> DIRS <dir under tests>... LIBS <linked targets>...)
function(washday_tests name)
  cmake_parse_arguments(M "" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
  set(_srcs)
  foreach(d IN LISTS M_DIRS)
    file(GLOB_RECURSE _s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${d}/*.cpp)
    list(APPEND _srcs ${_s})
  endforeach()
  foreach(x IN LISTS M_EXCLUDE)
    list(FILTER _srcs EXCLUDE REGEX "/tests/${x}/")
  endforeach()
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${M_LIBS} test_support GTest::gtest GTest::gmock)
  # Case names come from each suite's name generator (tests/support/case_name.h),
  # not from the parameter's printed bytes. The environment goes in front of the
  # command (a list in the ENVIRONMENT property of discovered tests keeps only
  # its first entry). Tests leave the user's GL shader cache alone: its writer
  # thread, still busy at exit after the start-up compile, trips the leak check.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;MESA_SHADER_CACHE_DISABLE=true;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;WASHDAY_ASSETS=${WASHDAY_ASSET_DIR};LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# Adds a compile definition to a module whether it has sources yet or not.
function(washday_define name)
  get_target_property(_type ${name} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_compile_definitions(${name} INTERFACE ${ARGN})
  else()
    target_compile_definitions(${name} PUBLIC ${ARGN})
  endif()
endfunction()
