# The "pulse" CTest fixture: a private PulseAudio server with a null sink for the sound tests.
# Include this file, then call orbisk_use_pulse_server(<gtest target>) in place of
# gtest_discover_tests (with a test name prefix and a time-out) for tests that play sound. They run one at a time, since they share the sink.
get_filename_component(_orbisk_pulse_script ${CMAKE_CURRENT_LIST_DIR}/pulse-server.sh ABSOLUTE)
set(ORBISK_PULSE_DIR ${CMAKE_BINARY_DIR}/pulse-server)
set(ORBISK_PULSE_SERVER unix:${ORBISK_PULSE_DIR}/native)

get_property(_orbisk_pulse_defined GLOBAL PROPERTY ORBISK_PULSE_FIXTURE_DEFINED)
if(NOT _orbisk_pulse_defined)
  set_property(GLOBAL PROPERTY ORBISK_PULSE_FIXTURE_DEFINED TRUE)
  add_test(NAME pulse_server_start COMMAND ${_orbisk_pulse_script} start ${ORBISK_PULSE_DIR})
  add_test(NAME pulse_server_stop COMMAND ${_orbisk_pulse_script} stop ${ORBISK_PULSE_DIR})
  set_tests_properties(pulse_server_start PROPERTIES FIXTURES_SETUP pulse TIMEOUT 30)
  set_tests_properties(pulse_server_stop PROPERTIES FIXTURES_CLEANUP pulse TIMEOUT 30)
endif()

function(orbisk_use_pulse_server target prefix timeout)
  gtest_discover_tests(${target} TEST_PREFIX ${prefix} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${timeout} FIXTURES_REQUIRED pulse RESOURCE_LOCK orbisk_null_sink
               ENVIRONMENT "PULSE_SERVER=${ORBISK_PULSE_SERVER}")
endfunction()
