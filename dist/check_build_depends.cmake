# The Debian package builds from what the play set of tools/install-deps.sh
# installs: debian/control's Build-Depends are that set, without the
# compilers that build-essential stands for, and with debhelper.
# cmake -DCONTROL= -DINSTALL_DEPS= -P check_build_depends.cmake
file(READ ${INSTALL_DEPS} script)
if(NOT script MATCHES "\nplay=\\(([^)]*)\\)")
  message(FATAL_ERROR "${INSTALL_DEPS}: no play=(...) list")
endif()
string(REGEX REPLACE "[ \t\n]+" ";" play "${CMAKE_MATCH_1}")
list(REMOVE_ITEM play "" build-essential)
list(SORT play)

file(READ ${CONTROL} control)
if(NOT control MATCHES "\nBuild-Depends:([^\n]*(\n[ \t][^\n]*)*)")
  message(FATAL_ERROR "${CONTROL}: no Build-Depends")
endif()
string(REGEX REPLACE "\\([^)]*\\)" "" depends "${CMAKE_MATCH_1}")
string(REGEX REPLACE "[ \t\n]+" "" depends "${depends}")
string(REPLACE "," ";" depends "${depends}")
list(REMOVE_ITEM depends "" debhelper-compat)
list(SORT depends)
if(NOT depends STREQUAL play)
  message(FATAL_ERROR "Build-Depends (${depends}) are not the play packages of install-deps.sh (${play})")
endif()
message(STATUS "Build-Depends are the play packages: ${depends}")
