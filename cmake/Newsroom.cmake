# Project-wide compile settings and the helper every target uses.

if(NEWSROOM_FUZZ)
  # Coverage for libFuzzer in every library the targets link; the targets
  # themselves add the fuzzer's main (tests/fuzz/CMakeLists.txt).
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "NEWSROOM_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(NEWSROOM_SANITIZE)
  # Without the dynamic-type check of every virtual call (vptr): with Qt's
  # class hierarchies it is the most expensive check to compile, about a
  # quarter of a whole test build, for the narrowest class of faults.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The test programs' own code (their TEST bodies, not the code they test)
  # is compiled without optimisation and without the undefined-behaviour
  # checks: those two took two thirds of a whole test build's compile time,
  # spent on generated assertion code, while the code under test keeps both
  # sanitizers at -O1. AddressSanitizer stays, so a test's own bad memory use
  # is still caught rather than hiding a fault in what it tests.
  set(NEWSROOM_TEST_CODE_OPTIONS -O0 -fno-sanitize=undefined)
endif()

# Precompiled headers: the Qt and standard headers nearly every file includes
# take longer to read than most files take to compile, so they are read once.
# Each target used to make its own copy (some 140 MB apiece), which outgrew a
# CI disk; now three shared copies serve every target, one for each set of
# flags a precompiled header must match: position-independent code for
# libraries, position-independent executables for programs, and for test
# programs the same with the test framework and the test printers added.
set(NEWSROOM_PCH_HEADERS
  <QString> <QStringList> <QByteArray> <QVariant> <QList> <QMap> <QHash>
  <QDateTime> <QTimeZone> <QFile> <QDir> <QFileInfo> <QObject>
  <memory> <string> <vector> <functional> <optional>)

# newsroom_pch_donor(<name> PIE|PIC [TEST] [LIBS ...] [HEADERS ...]): an object
# library that only makes a shared precompiled header for targets to reuse
# (TEST: for the test programs, with their own code's options).
function(newsroom_pch_donor name pic)
  cmake_parse_arguments(D "TEST" "" "LIBS;HEADERS" ${ARGN})
  set(source "${CMAKE_BINARY_DIR}/${name}.cpp")
  if(NOT EXISTS "${source}")
    file(WRITE "${source}" "// Nothing: this target only makes the shared precompiled header.\n")
  endif()
  add_library(${name} OBJECT "${source}")
  if(pic STREQUAL "PIE")
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${name} PRIVATE -fPIE)
  endif()
  target_link_libraries(${name} PRIVATE Qt6::Core ${D_LIBS})
  if(D_TEST)
    target_compile_options(${name} PRIVATE ${NEWSROOM_TEST_CODE_OPTIONS})
  endif()
  target_precompile_headers(${name} PRIVATE ${NEWSROOM_PCH_HEADERS} ${D_HEADERS})
endfunction()

# newsroom_target_defaults(<target> [TEST]): warnings and the shared
# precompiled header that fits the target (TEST: a GoogleTest program, which
# then needs no -include of the test printers of its own). The fuzz build
# (clang, which refuses rather than skips a header made with other flags)
# reads the headers each time.
function(newsroom_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(NEWSROOM_FUZZ)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if("TEST" IN_LIST ARGN)
    target_compile_options(${target} PRIVATE ${NEWSROOM_TEST_CODE_OPTIONS})
    target_precompile_headers(${target} REUSE_FROM newsroom_pch_test)
  elseif(type STREQUAL "EXECUTABLE")
    target_precompile_headers(${target} REUSE_FROM newsroom_pch_program)
  else()
    target_precompile_headers(${target} REUSE_FROM newsroom_pch_library)
  endif()
endfunction()

# newsroom_forbid_widgets(<target>...): the data layers never link Qt Widgets,
# not even through another library. Checked once every target is known (at the
# end of the top-level configure); the configure fails naming the chain.
function(newsroom_forbid_widgets)
  foreach(target ${ARGN})
    # A deferred call reads its arguments when it runs: write the name in now.
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _newsroom_check_no_widgets [[${target}]])")
  endforeach()
endfunction()

# newsroom_forbid_includes(<target> FORBIDDEN <folder> FOLDERS <dir>... [ALLOWED <file>...]):
# no file under the FOLDERS includes a header of the FORBIDDEN folder (the
# layer that calls them). Checked before <target> builds, again whenever one of
# those files changes; the build fails naming the file and the include.
function(newsroom_forbid_includes target)
  cmake_parse_arguments(F "" "FORBIDDEN" "FOLDERS;ALLOWED" ${ARGN})
  set(sources "")
  foreach(folder IN LISTS F_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${folder}/*.h" "${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  list(JOIN F_FOLDERS "|" folders)
  list(JOIN F_ALLOWED "|" allowed)
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}-no-${F_FORBIDDEN}-includes.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} "-DFOLDERS=${folders}" "-DALLOWED=${allowed}" "-DFORBIDDEN=${F_FORBIDDEN}"
            "-DSTAMP=${stamp}" -P "${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake"
    DEPENDS ${sources} "${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake"
    COMMENT "Checking that ${target} does not include ${F_FORBIDDEN}/ from its lower layers"
    VERBATIM)
  add_custom_target(${target}_no_${F_FORBIDDEN}_includes DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_no_${F_FORBIDDEN}_includes)
endfunction()

function(_newsroom_links_widgets item chain visited result)
  set(${result} "" PARENT_SCOPE)
  if(item MATCHES "^\\$<LINK_ONLY:(.+)>$")
    set(item "${CMAKE_MATCH_1}")
  endif()
  if(item MATCHES "^Qt[0-9]*::Widgets(Private)?$")
    set(${result} "${chain}" PARENT_SCOPE)
    return()
  endif()
  if(NOT TARGET "${item}" OR "${item}" IN_LIST ${visited})
    return()
  endif()
  list(APPEND ${visited} "${item}")
  set(${visited} "${${visited}}" PARENT_SCOPE)
  get_target_property(type "${item}" TYPE)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(own "${item}" LINK_LIBRARIES)
    if(own)
      list(APPEND links ${own})
    endif()
  endif()
  get_target_property(iface "${item}" INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND links ${iface})
  endif()
  foreach(link IN LISTS links)
    _newsroom_links_widgets("${link}" "${chain} -> ${link}" ${visited} found)
    set(${visited} "${${visited}}" PARENT_SCOPE)
    if(found)
      set(${result} "${found}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

function(_newsroom_check_no_widgets target)
  set(seen "")
  _newsroom_links_widgets(${target} ${target} seen found)
  if(found)
    message(FATAL_ERROR "${target} is a data layer and must not link Qt Widgets: ${found}")
  endif()
endfunction()

# newsroom_drop_compile_pthread(<imported target>): a library's pkg-config
# file may put -pthread on the compiler's line, where all it does is define
# _REENTRANT, which glibc ignores; yet a precompiled header made without that
# macro is refused, so every file of the target would read its headers anew.
# The flag is taken off the compile line only: the library's own link line
# still names the thread library.
function(newsroom_drop_compile_pthread target)
  get_target_property(options ${target} INTERFACE_COMPILE_OPTIONS)
  if(options)
    list(REMOVE_ITEM options -pthread)
    set_target_properties(${target} PROPERTIES INTERFACE_COMPILE_OPTIONS "${options}")
  endif()
endfunction()
