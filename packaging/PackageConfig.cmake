# Read by cpack when it makes the package: the staging folder is known only now.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_NEWSROOM_LIBDIR}")
endif()

# The Debian revision: the number of commits the build stands on, so a
# package from a newer commit is a newer version and `apt-get install` of it
# upgrades the installed one in place. Counted when the package is made, not
# when the build folder was configured, which may be many commits ago. A
# source tree without its history counts as revision 0.<date and time>: such
# packages upgrade one another, and any package from a clone upgrades them.
# A revision given on cpack's command line (-D) stands.
if(NOT CPACK_DEBIAN_PACKAGE_RELEASE)
  execute_process(COMMAND git -C "${CPACK_NEWSROOM_SOURCE_DIR}" rev-list --count HEAD
    OUTPUT_VARIABLE newsroom_commits OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE newsroom_git ERROR_QUIET)
  if(newsroom_git EQUAL 0 AND newsroom_commits MATCHES "^[0-9]+$")
    set(CPACK_DEBIAN_PACKAGE_RELEASE ${newsroom_commits})
  else()
    string(TIMESTAMP newsroom_now "%Y%m%d%H%M%S" UTC)
    set(CPACK_DEBIAN_PACKAGE_RELEASE 0.${newsroom_now})
  endif()
endif()
