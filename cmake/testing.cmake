# The GoogleTest programs' tests. Natively each case is a test of its own. In a cross build the
# programs run under the cross-compiling emulator (Wine), whose start costs seconds: each
# program is one test there, its cases reported briefly, after the emulator's fixture.
#   volukira_gtests(TARGET [PROPERTIES ...])
function(volukira_gtests target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED emulator TIMEOUT 600)
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST ${ARGN})
  endif()
endfunction()
