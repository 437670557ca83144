# Run by newsroom_forbid_includes at build time (cmake -P): fails when a file
# under one of FOLDERS includes a header whose path has FORBIDDEN in it as a
# folder ("newsdb" forbids "newscore/newsdb/x.h", "../newsdb/x.h" and
# "newsdb/x.h"), except the files named in ALLOWED. Lists arrive joined by "|".
cmake_policy(SET CMP0057 NEW)
string(REPLACE "|" ";" folders "${FOLDERS}")
string(REPLACE "|" ";" allowed "${ALLOWED}")
set(bad "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE files "${folder}/*.h" "${folder}/*.cpp")
  foreach(file IN LISTS files)
    if(file IN_LIST allowed)
      continue()
    endif()
    file(STRINGS "${file}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?${FORBIDDEN}/")
    if(hits)
      string(APPEND bad "\n  ${file}: ${hits}")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "These files may not include ${FORBIDDEN}/ (the layer above them):${bad}")
endif()
file(TOUCH "${STAMP}")
