# SPDX-FileCopyrightText: 2026 the u16 developers
# SPDX-License-Identifier: MIT

# The source tarball, run by `cmake --build build --target dist` as
#   cmake -DSOURCE=... -DTARBALL=... -P dist.cmake
# Writes TARBALL, the tracked files of SOURCE's last commit under the folder
# the tarball is named after, and TARBALL.sha256 beside it.  git, gzip and
# sha256sum run in a fixed environment, with the tools Debian installs in
# /usr/bin, so that nothing of the caller's (tar's and gzip's options,
# git's settings, locale, time zone) changes the bytes.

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
# writes no time stamp.  But git works in a clone that another user owns
# only where the caller's settings name it safe, in safe.directory, which
# git reads from those settings alone: so that one is kept, as it stands.
set(fixed /usr/bin/env -i PATH=/usr/bin:/bin LC_ALL=C TZ=UTC0)
set(safe "")
foreach(scope --system --global)
  execute_process(COMMAND /usr/bin/env PATH=/usr/bin:/bin git config ${scope} --get-all safe.directory
    OUTPUT_VARIABLE values OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(values)
    string(REPLACE "\n" ";" values "${values}")
    foreach(value IN LISTS values)
      list(APPEND safe -c "safe.directory=${value}")
    endforeach()
  endif()
endforeach()
execute_process(
  COMMAND ${fixed} GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null GIT_ATTR_NOSYSTEM=1
    git -C "${SOURCE}" ${safe} -c tar.umask=0022 -c core.autocrlf=false -c core.eol=lf
    archive --format=tar "--prefix=${prefix}/" HEAD
  COMMAND ${fixed} gzip -9 -n
  OUTPUT_FILE "${TARBALL}"
  RESULTS_VARIABLE results)
if(NOT results STREQUAL "0;0")
  file(REMOVE "${TARBALL}")
  message(FATAL_ERROR "dist: git archive | gzip: ${results}")
endif()
execute_process(COMMAND ${fixed} sha256sum "${name}" WORKING_DIRECTORY "${dir}"
  OUTPUT_FILE "${TARBALL}.sha256" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dist: sha256sum: ${rc}")
endif()
