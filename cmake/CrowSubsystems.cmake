# crow_subsystem(<name> LIBS <deps...>): builds src/<name>/*.cpp into the static library
# crow_<name>, which links the libraries below it that it uses.
function(crow_subsystem name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  add_library(crow_${name} STATIC ${sources})
  target_include_directories(crow_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(crow_${name} PUBLIC ${ARG_LIBS} PRIVATE crow_warnings)
endfunction()

# crow_gtest(<name> SOURCES <files...> LIBS <libs...> [WORKDIR <dir>] [LABELS <labels...>]
#            [TIMEOUT <s>] [ENV <VAR=value...>]):
# one GoogleTest executable registered as one CTest test.
function(crow_gtest name)
  cmake_parse_arguments(ARG "" "WORKDIR;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock crow_warnings)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  if(NOT ARG_WORKDIR)
    set(ARG_WORKDIR ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${ARG_WORKDIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  if(ARG_ENV)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENV}")
  endif()
endfunction()
