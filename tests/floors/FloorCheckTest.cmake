# cmake -DCHECK=<FloorCheck.cmake> -DREADME=<the project's README.md> -DWORK=<scratch folder>
#       -P FloorCheckTest.cmake
# Runs the floor check on small trees made here, with the project's own floors line: one source
# file per case, and whether the check must refuse it.
file(READ ${README} readme)
string(REGEX MATCH "\nFloors, bottom to top: [^\n]*" floorLine "${readme}")
if(NOT floorLine)
  message(FATAL_ERROR "no floors line in ${README}")
endif()

# name | file | its include line | PASS or FAIL
set(cases
  "upward|filters/splitter/Filter.h|#include \"engine/Settings.h\"|FAIL"
  "upward_spaced|filters/Filter.cpp|  #  include \"engine/Settings.h\"|FAIL"
  "two_floors_up|integration/Lists.cpp|#include \"app/settings/SettingsStore.h\"|FAIL"
  "from_the_bottom|platform/com/Unknown.h|#include \"playlist/Entry.h\"|FAIL"
  "downward|engine/Player.cpp|#include \"filters/splitter/LavSplitterSettings.h\"|PASS"
  "same_floor|video/Subtitles.cpp|#include \"filters/decoding/FfmpegHandles.h\"|PASS"
  "same_top_floor|app/main.cpp|#include \"ui/main/MainWindow.h\"|PASS"
  "own_folder|playlist/List.cpp|#include \"List.h\"|PASS"
  "system_header|platform/Guid.cpp|#include <engine/Player.h>|PASS"
  "not_a_floor|engine/Bench.cpp|#include \"tests/support/Main.h\"|PASS")

set(failures "")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 source)
  list(GET fields 2 include)
  list(GET fields 3 expected)
  set(tree ${WORK}/${name})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/README.md "# Fixture\n${floorLine}\n")
  file(WRITE ${tree}/${source} "${include}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${CHECK} RESULT_VARIABLE result OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  if(expected STREQUAL "FAIL")
    if(result EQUAL 0)
      list(APPEND failures "${name}: passed, should have failed")
    elseif(NOT out MATCHES "${source}")
      list(APPEND failures "${name}: failed without naming ${source}: ${out}")
    endif()
  elseif(NOT result EQUAL 0)
    list(APPEND failures "${name}: failed, should have passed: ${out}")
  endif()
endforeach()

# A README without the floors line is refused rather than read as "no floors".
set(tree ${WORK}/no_floors_line)
file(REMOVE_RECURSE ${tree})
file(WRITE ${tree}/README.md "# Fixture\n")
file(WRITE ${tree}/filters/Filter.h "#include \"engine/Settings.h\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${CHECK} RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(result EQUAL 0)
  list(APPEND failures "no_floors_line: passed, should have failed")
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Floor check cases:\n  ${text}")
endif()
