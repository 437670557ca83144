# Where `cmake --install` puts things, and the helpers each deliverable calls.
#
#   bin/                       the programs
#   <libdir>/quenlow/          every shared library of the project, those the
#                              programs link and those they load by name
#   share/quenlow/             the shipped files (newsroom_ship_files)
#   share/applications/, share/icons/   the desktop entries (packaging/)
#
# The libraries are the project's own, not for other programs, so they live in
# a folder of their own; the programs and the libraries find them through a
# run path relative to themselves, so an installed tree runs wherever it lies.
include(GNUInstallDirs)

set(NEWSROOM_INSTALL_LIBDIR "${CMAKE_INSTALL_LIBDIR}/quenlow")
set(NEWSROOM_INSTALL_SHIPPED "${CMAKE_INSTALL_DATADIR}/quenlow")
# Both as seen from the programs' folder, for the programs' own look-ups
# (common/files/ShippedFiles.cpp) and their run path.
file(RELATIVE_PATH NEWSROOM_PROGRAM_TO_LIBRARIES
  "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_PREFIX}/${NEWSROOM_INSTALL_LIBDIR}")
file(RELATIVE_PATH NEWSROOM_PROGRAM_TO_SHIPPED
  "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_PREFIX}/${NEWSROOM_INSTALL_SHIPPED}")

# newsroom_ship_files(<folder> FILES <file>... [BASE <dir>]): files the
# programs read at run time from their shipped-files folder: copied to
# bin/<folder> in the build (where a program that is not installed looks) and
# installed in share/quenlow/<folder>. With BASE each file keeps its path
# below <dir> (a help set with folders of its own).
function(newsroom_ship_files folder)
  cmake_parse_arguments(S "" "BASE" "FILES" ${ARGN})
  foreach(file ${S_FILES})
    if(S_BASE)
      file(RELATIVE_PATH name "${S_BASE}" "${file}")
    else()
      get_filename_component(name "${file}" NAME)
    endif()
    get_filename_component(sub "${name}" DIRECTORY)
    configure_file("${file}" "${CMAKE_BINARY_DIR}/bin/${folder}/${name}" COPYONLY)
    install(FILES "${file}" DESTINATION "${NEWSROOM_INSTALL_SHIPPED}/${folder}/${sub}")
  endforeach()
endfunction()

# Every program and every shared library outside tests/ and bench/ is
# installed, found once every folder is read: a new deliverable needs no rule
# of its own. The programs find the libraries through a run path from bin/.
function(_newsroom_install_deliverables)
  set(folders "${CMAKE_SOURCE_DIR}")
  set(programs "")
  set(libraries "")
  while(folders)
    list(POP_FRONT folders folder)
    if(folder MATCHES "^${CMAKE_SOURCE_DIR}/(tests|bench)(/|$)")
      continue()
    endif()
    get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        list(APPEND programs ${target})
      elseif(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
        list(APPEND libraries ${target})
      endif()
    endforeach()
  endwhile()
  set_target_properties(${programs} PROPERTIES INSTALL_RPATH "$ORIGIN/${NEWSROOM_PROGRAM_TO_LIBRARIES}")
  install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_target_properties(${libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${libraries} LIBRARY DESTINATION ${NEWSROOM_INSTALL_LIBDIR})
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _newsroom_install_deliverables)
