# SPDX-FileCopyrightText: 2026 the u16 developers
# SPDX-License-Identifier: MIT

# The source tarball, run by `cmake --build build --target dist` as
#   cmake -DSOURCE=... -DTARBALL=... -P dist.cmake
# in the fixed environment CMakeLists.txt gives it.  Writes TARBALL, the
# tracked files of SOURCE's last commit under the folder the tarball is
# named after, and TARBALL.sha256 beside it.

foreach(var SOURCE TARBALL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "dist.cmake needs -D${var}=...")
  endif()
endforeach()

get_filename_component(name "${TARBALL}" NAME)
get_filename_component(dir "${TARBALL}" DIRECTORY)
string(REGEX REPLACE "\\.tar\\.gz$" "" prefix "${name}")

# Neither the system's nor the user's git settings are read, and those that
# change what git archive writes are given here: every file has the
# commit's time, 0644 or 0755 as git records it, directories 0755.  gzip -n
# writes no time stamp.
set(ENV{GIT_CONFIG_NOSYSTEM} 1)
set(ENV{GIT_CONFIG_GLOBAL} /dev/null)
set(ENV{GIT_ATTR_NOSYSTEM} 1)
execute_process(
  COMMAND git -C "${SOURCE}" -c tar.umask=0022 -c core.autocrlf=false -c core.eol=lf
    archive --format=tar "--prefix=${prefix}/" HEAD
  COMMAND gzip -9 -n
  OUTPUT_FILE "${TARBALL}"
  RESULTS_VARIABLE results)
if(NOT results STREQUAL "0;0")
  file(REMOVE "${TARBALL}")
  message(FATAL_ERROR "dist: git archive | gzip: ${results}")
endif()
execute_process(COMMAND sha256sum "${name}" WORKING_DIRECTORY "${dir}"
  OUTPUT_FILE "${TARBALL}.sha256" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dist: sha256sum: ${rc}")
endif()
