# qv_library(name SOURCES ... LINKS ...): one static library per folder, its folder on the
# include path of whoever links it (headers are included as "folder/Header.h" from the source root).
function(qv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# qv_test(name SOURCES ... LINKS ... [ENVIRONMENT VAR=value ...]): one GoogleTest program per test
# folder, run by ctest (with the environment given, if any).
function(qv_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qv_test_support ${ARG_LINKS} GTest::gtest)
  include(GoogleTest)
  # Labelled with the program, so that ctest -L can run the tests of chosen programs again.
  if(ARG_ENVIRONMENT)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 300 LABELS ${name} ENVIRONMENT "${ARG_ENVIRONMENT}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${name})
  endif()
endfunction()
