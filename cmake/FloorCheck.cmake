# cmake -DROOT=<source folder> -P FloorCheck.cmake
# Fails, naming each line, when a folder includes one on a higher floor. The floors are the line
# "Floors, bottom to top: ..." of ROOT/README.md: floors parted by ";", folders of one floor by
# ","; folders of one floor may include each other. Only quoted includes from the source root
# ("engine/DSPlayer.h") count; tests/, bench/ and tools/ sit above every floor and are not read.
if(NOT ROOT)
  message(FATAL_ERROR "FloorCheck: ROOT is required")
endif()

file(READ ${ROOT}/README.md readme)
string(REGEX MATCHALL "\nFloors, bottom to top: " floorStarts "${readme}")
list(LENGTH floorStarts lineCount)
if(NOT lineCount EQUAL 1)
  message(FATAL_ERROR "FloorCheck: ${ROOT}/README.md needs one line \"Floors, bottom to top: ...\"")
endif()
string(REGEX MATCH "\nFloors, bottom to top: [^\n]*" floorLine "${readme}")
string(REGEX REPLACE "^\nFloors, bottom to top: " "" floors "${floorLine}")
string(REGEX REPLACE "[` .]" "" floors "${floors}")

# The string holds the floors parted by ";", so it is read as a list of floors.
set(level 0)
set(folders "")
foreach(floor IN LISTS floors)
  string(REPLACE "," ";" floorFolders "${floor}")
  foreach(folder IN LISTS floorFolders)
    set(level_${folder} ${level})
    list(APPEND folders ${folder})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

set(faults "")
set(fileCount 0)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.c
       ${ROOT}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    math(EXPR fileCount "${fileCount} + 1")
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"/]+)/.*$" "\\1" included "${line}")
      if(DEFINED level_${included} AND level_${included} GREATER level_${folder})
        string(STRIP "${line}" line)
        list(APPEND faults "${source}: ${line} (${included}/ is on a higher floor than ${folder}/)")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes from a higher floor (README.md, \"Floors\"):\n  ${text}")
endif()
message(STATUS "Floors hold: ${fileCount} files read")
