# Writes OUT, a C++ table of one hash per folder of the cooker's stage code
# (tools/cooker/<folder>): of the folder's files and of every file they
# include from the cooker, with the .cpp beside each included header. A stage
# whose hash changed redoes what it makes; the others keep their outputs.
# Run by the build: cmake -DROOT=<tools/cooker> -DOUT=<file.cpp> -P cooker_code.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/*.cpp ${ROOT}/*.h)
list(SORT files)
set(folders "")
foreach(f IN LISTS files)
  string(REGEX MATCH "^[^/]+/" top "${f}")
  if(top)
    string(REGEX REPLACE "/$" "" top "${top}")
    list(APPEND folders ${top})
  endif()
endforeach()
list(REMOVE_DUPLICATES folders)

set(table "")
foreach(folder IN LISTS folders)
  set(reach "")
  foreach(f IN LISTS files)
    if(f MATCHES "^${folder}/")
      list(APPEND reach ${f})
    endif()
  endforeach()
  set(next 0)
  list(LENGTH reach count)
  while(next LESS count)
    list(GET reach ${next} f)
    math(EXPR next "${next} + 1")
    file(STRINGS ${ROOT}/${f} includes REGEX "^#include \"tools/cooker/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"tools/cooker/([^\"]+)\".*" "\\1" used "${line}")
      string(REGEX REPLACE "\\.h$" ".cpp" beside "${used}")
      foreach(u ${used} ${beside})
        if(EXISTS ${ROOT}/${u} AND NOT u IN_LIST reach)
          list(APPEND reach ${u})
        endif()
      endforeach()
    endforeach()
    list(LENGTH reach count)
  endwhile()
  list(SORT reach)
  set(all "")
  foreach(f IN LISTS reach)
    file(SHA256 ${ROOT}/${f} h)
    string(APPEND all "${f} ${h}\n")
  endforeach()
  string(SHA256 h "${all}")
  string(APPEND table "    {\"${folder}\", \"${h}\"},\n")
endforeach()

set(text "// Written by tools/cooker_code.cmake: a hash of each stage folder's code.
#include \"tools/cooker/stage_code.h\"

#include <utility>

namespace cooker {

std::string_view stage_code(std::string_view folder) {
  static constexpr std::pair<std::string_view, std::string_view> kCode[] = {
${table}  };
  for (const auto& [name, hash] : kCode)
    if (name == folder) return hash;
  return {};
}

}  // namespace cooker
")
# Rewritten only when a hash changed, so the cooker is relinked only then.
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
