# Test helpers; included from tests/CMakeLists.txt before the test folders.
#
# orbisk_add_gtest(TARGET <target> [MEDIA] [DISPLAY | WAYLAND] [TIMEOUT <seconds>]
#                  [PROPERTIES <name> <value> [<name> <value>...]])
#
# Registers every GoogleTest case of <target> as its own CTest test named <target>.<Suite>.<Case>
# (gtest_discover_tests, listed right after the build: listing must need no display or sound).
#   MEDIA      the tests need the media files: they require the `media` fixture and get
#              ORBISK_FIXTURES=<build>/fixtures in their environment.
#   DISPLAY    the tests need an X display: they require the `display` fixture (an Xvfb started
#              before them and stopped after them) and run with DISPLAY set to it and
#              QT_QPA_PLATFORM=xcb.
#   WAYLAND    the tests run as clients of a headless weston: they require the `wayland` fixture
#              (weston started before them and stopped after them, tools/weston-fixture.sh), run
#              with QT_QPA_PLATFORM=wayland and one at a time, as their windows share its screen.
#   TIMEOUT    seconds per test case (default 60).
#   PROPERTIES more test properties. FIXTURES_REQUIRED, ENVIRONMENT, LABELS and other list
#              properties may be given more than once and are merged with those of MEDIA and
#              DISPLAY, e.g. PROPERTIES FIXTURES_REQUIRED pulse ENVIRONMENT PULSE_SERVER=unix:/x
#
# Example: orbisk_add_gtest(TARGET engine_tests MEDIA TIMEOUT 120)

# Cached so that folders added after tests/ (bench/) see them too.
set(ORBISK_FIXTURES_DIR ${CMAKE_BINARY_DIR}/fixtures CACHE INTERNAL "media fixtures folder")
set(ORBISK_XVFB_STATE ${CMAKE_BINARY_DIR}/xvfb/state CACHE INTERNAL "Xvfb fixture state file")
set(ORBISK_XVFB_SCRIPT ${PROJECT_SOURCE_DIR}/tools/xvfb-fixture.sh CACHE INTERNAL "")

set(ORBISK_WESTON_STATE ${CMAKE_BINARY_DIR}/weston CACHE INTERNAL "weston fixture state folder")
set(ORBISK_WESTON_SCRIPT ${PROJECT_SOURCE_DIR}/tools/weston-fixture.sh CACHE INTERNAL "")

# The `display` fixture's setup and cleanup tests, added once, on first use.
function(_orbisk_display_fixture)
  get_property(done GLOBAL PROPERTY _ORBISK_DISPLAY_FIXTURE)
  if(done)
    return()
  endif()
  set_property(GLOBAL PROPERTY _ORBISK_DISPLAY_FIXTURE TRUE)
  add_test(NAME display_start COMMAND ${ORBISK_XVFB_SCRIPT} start ${ORBISK_XVFB_STATE})
  add_test(NAME display_stop COMMAND ${ORBISK_XVFB_SCRIPT} stop ${ORBISK_XVFB_STATE})
  set_tests_properties(display_start PROPERTIES FIXTURES_SETUP display TIMEOUT 30)
  set_tests_properties(display_stop PROPERTIES FIXTURES_CLEANUP display TIMEOUT 30)
  # One Xvfb serves every test; parallel runs of the fixture itself would fight over it.
  set_tests_properties(display_start display_stop PROPERTIES RESOURCE_LOCK orbisk_xvfb)
endfunction()

# The `wayland` fixture's setup and cleanup tests, added once, on first use.
function(orbisk_wayland_fixture)
  get_property(done GLOBAL PROPERTY _ORBISK_WAYLAND_FIXTURE)
  if(done)
    return()
  endif()
  set_property(GLOBAL PROPERTY _ORBISK_WAYLAND_FIXTURE TRUE)
  add_test(NAME wayland_start COMMAND ${ORBISK_WESTON_SCRIPT} start ${ORBISK_WESTON_STATE})
  add_test(NAME wayland_stop COMMAND ${ORBISK_WESTON_SCRIPT} stop ${ORBISK_WESTON_STATE})
  set_tests_properties(wayland_start PROPERTIES FIXTURES_SETUP wayland TIMEOUT 30)
  set_tests_properties(wayland_stop PROPERTIES FIXTURES_CLEANUP wayland TIMEOUT 30)
  set_tests_properties(wayland_start wayland_stop PROPERTIES RESOURCE_LOCK orbisk_weston)
endfunction()

# Adds values to a test property collected by orbisk_add_gtest (names: the properties seen).
macro(_orbisk_prop name)
  if(NOT "${name}" IN_LIST names)
    list(APPEND names ${name})
    set(values_${name} "")
  endif()
  foreach(v ${ARGN})
    list(APPEND values_${name} "${v}")
  endforeach()
endmacro()

function(orbisk_add_gtest)
  cmake_parse_arguments(PARSE_ARGV 0 arg "MEDIA;DISPLAY;WAYLAND" "TARGET;TIMEOUT" "PROPERTIES")
  if(NOT arg_TARGET)
    message(FATAL_ERROR "orbisk_add_gtest: TARGET is required")
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 60)
  endif()

  set(names "")

  if(arg_MEDIA)
    _orbisk_prop(FIXTURES_REQUIRED media)
    _orbisk_prop(ENVIRONMENT ORBISK_FIXTURES=${ORBISK_FIXTURES_DIR})
  endif()
  if(arg_DISPLAY)
    _orbisk_display_fixture()
    _orbisk_prop(FIXTURES_REQUIRED display)
    _orbisk_prop(ENVIRONMENT QT_QPA_PLATFORM=xcb)
    # The display number is known only at test time: the wrapper reads it from the state file.
    set_property(TARGET ${arg_TARGET} PROPERTY CROSSCOMPILING_EMULATOR
                 ${ORBISK_XVFB_SCRIPT} run ${ORBISK_XVFB_STATE})
  endif()
  if(arg_WAYLAND)
    orbisk_wayland_fixture()
    _orbisk_prop(FIXTURES_REQUIRED wayland)
    _orbisk_prop(RESOURCE_LOCK orbisk_weston)
    set_property(TARGET ${arg_TARGET} PROPERTY CROSSCOMPILING_EMULATOR
                 ${ORBISK_WESTON_SCRIPT} run ${ORBISK_WESTON_STATE})
  endif()

  list(LENGTH arg_PROPERTIES n)
  math(EXPR odd "${n} % 2")
  if(odd)
    message(FATAL_ERROR "orbisk_add_gtest(${arg_TARGET}): PROPERTIES needs name/value pairs")
  endif()
  set(i 0)
  while(i LESS n)
    list(GET arg_PROPERTIES ${i} name)
    math(EXPR i "${i} + 1")
    list(GET arg_PROPERTIES ${i} value)
    math(EXPR i "${i} + 1")
    string(REPLACE "\\;" ";" value "${value}")
    _orbisk_prop(${name} ${value})
  endwhile()

  gtest_discover_tests(${arg_TARGET}
    TEST_PREFIX ${arg_TARGET}.
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${arg_TIMEOUT})

  # gtest_discover_tests flattens list values, so the list properties are set by a script of
  # our own that CTest reads after the discovered tests.
  set(script "if(DEFINED ${arg_TARGET}_TESTS)\n  set_tests_properties(\${${arg_TARGET}_TESTS} PROPERTIES")
  foreach(name ${names})
    string(APPEND script "\n    ${name} [==[${values_${name}}]==]")
  endforeach()
  string(APPEND script ")\nendif()\n")
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}_properties.cmake)
  if(names)
    file(WRITE ${file} "${script}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
  endif()
endfunction()

# The public test data kept beside the repository (shared/testdata: WAVE files valid and broken).
# Tests that read it are added only when it is there.
if(NOT ORBISK_TESTDATA_DIR)
  foreach(candidate ${PROJECT_SOURCE_DIR}/../shared/testdata /work/shared/testdata)
    if(EXISTS ${candidate}/wavefile)
      get_filename_component(candidate ${candidate} ABSOLUTE)
      set(ORBISK_TESTDATA_DIR ${candidate} CACHE PATH "public test data (wavefile/)")
      break()
    endif()
  endforeach()
endif()
