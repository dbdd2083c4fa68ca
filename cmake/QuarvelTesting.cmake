# GoogleTest as installed for the target, natively Debian's libgtest-dev; where none is, as for the
# Windows cross build, built here from Debian's source package.
find_package(GTest QUIET)
if(GTest_FOUND)
  message(STATUS "GoogleTest: the installed package")
else()
  message(STATUS "GoogleTest: built from /usr/src/googletest")
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# Every test has a timeout, so that a walk that runs away (into "..", round a link cycle) fails
# its test in minutes instead of holding up the run.
set(QUARVEL_TEST_TIMEOUT 180)

include(GoogleTest)

# quarvel_add_gtest(<target> <sources>...): one test program, each of its cases a ctest entry of its
# own, <target>.<suite>.<case>, so that a failure names its case. The cases are listed when ctest
# starts, not at build time: under Wine the program runs through the emulator of the toolchain file,
# in the prefix that the caller's WINEPREFIX names (scripts/test.sh makes one outside the source
# tree for each run), which only exists then; a Wine that starts cold may take seconds to list them.
function(quarvel_add_gtest target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE GTest::gtest_main)
  if(CMAKE_CROSSCOMPILING)
    # Wine's own crash at exit after a verdict of PASSED is told apart (see the script).
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-gtest)
  endif()
  gtest_discover_tests(${target} TEST_PREFIX ${target}. NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
                       DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${QUARVEL_TEST_TIMEOUT})
endfunction()
