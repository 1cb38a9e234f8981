# SPDX-FileCopyrightText: 2026 the u16 developers
# SPDX-License-Identifier: MIT

# One system's share of the release, run by cmake/release.cmake inside the
# minimal Debian system it makes for one Debian release, as
#   cmake -DTARBALL=/build/u16-VERSION.tar.gz -DOUT=/build/out
#     -DLOGS=/build/logs -DARCHITECTURES="ARCH ..." -DNATIVE=ARCH
#     [-DRECORDS=/build/records] -P release-system.cmake
# with nothing in the environment but PATH=/usr/bin:/bin, LC_ALL=C and
# TZ=UTC0.  For each architecture, dpkg-buildpackage builds the Debian
# package from the tarball, natively with its tests for NATIVE, and under
# the cross and nocheck profiles for the others; OUT receives
# u16_VERSION_ARCH.deb, u16-dbgsym_VERSION_ARCH.deb and the .buildinfo
# that dpkg-genbuildinfo wrote for the build, as they are, and
# u16-VERSION-linux-ARCH.tar.gz: one folder holding the package's own
# /usr/bin/u16, the manual page, u16's licence and, as LICENSE.musl, the
# copyright file of the musl that u16 holds, as its musl-dev installs it.
# LOGS receives each build's log, ARCH.log.
#
# With RECORDS, a folder of the published records that the system was made
# from, the system must hold exactly the packages they name between them,
# or nothing is built.

cmake_policy(VERSION 3.20...3.31)

foreach(var TARBALL OUT LOGS ARCHITECTURES NATIVE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "release-system.cmake needs -D${var}=...")
  endif()
endforeach()
separate_arguments(ARCHITECTURES)

# Runs a command; if it fails, shows what it said and stops.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${out}\nrelease: ${command}: ${rc}")
  endif()
endfunction()

get_filename_component(tarball_name "${TARBALL}" NAME)
get_filename_component(build "${TARBALL}" DIRECTORY)
string(REGEX REPLACE "\\.tar\\.gz$" "" dist "${tarball_name}")
string(REGEX REPLACE "^u16-" "" version "${dist}")
# The source tree, unpacked where dpkg-genbuildinfo records the build path
# of a Debian system (below /build).
set(source "${build}/${dist}")

if(DEFINED RECORDS)
  # What the records name, and what dpkg holds, alike: `name (= version)`
  # for a package of the system's own architecture or of all, and
  # `name:arch (= version)` for another's, as dpkg-genbuildinfo writes them.
  file(GLOB records "${RECORDS}/*.buildinfo")
  set(named "")
  foreach(record IN LISTS records)
    file(STRINGS "${record}" entries REGEX "^ [^ ]+ \\(= [^)]+\\),?$")
    list(TRANSFORM entries REPLACE "^ (.*[)]),?$" "\\1")
    list(APPEND named ${entries})
  endforeach()
  list(REMOVE_DUPLICATES named)
  execute_process(
    COMMAND dpkg-query -W "-f=\${db:Status-Status} \${Package} \${Architecture} \${Version}\\n"
    OUTPUT_VARIABLE db COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" db "${db}")
  set(held "")
  foreach(line IN LISTS db)
    if(line MATCHES "^installed ([^ ]+) ([^ ]+) ([^ ]+)$")
      if(CMAKE_MATCH_2 STREQUAL NATIVE OR CMAKE_MATCH_2 STREQUAL "all")
        list(APPEND held "${CMAKE_MATCH_1} (= ${CMAKE_MATCH_3})")
      else()
        list(APPEND held "${CMAKE_MATCH_1}:${CMAKE_MATCH_2} (= ${CMAKE_MATCH_3})")
      endif()
    endif()
  endforeach()
  set(missing "${named}")
  list(REMOVE_ITEM missing ${held})
  set(unnamed "${held}")
  list(REMOVE_ITEM unnamed ${named})
  if(missing OR unnamed)
    list(JOIN missing ", " missing)
    list(JOIN unnamed ", " unnamed)
    message(FATAL_ERROR "release: the system made from the records does not hold exactly what "
      "they name.\nNamed but not held: ${missing}\nHeld but not named: ${unnamed}")
  endif()
endif()

file(REMOVE_RECURSE "${OUT}" "${LOGS}")
file(MAKE_DIRECTORY "${OUT}" "${LOGS}")
foreach(arch IN LISTS ARCHITECTURES)
  file(REMOVE_RECURSE "${source}")
  run(tar -xzf "${TARBALL}" -C "${build}")
  # dpkg-buildpackage would run as many jobs as this machine has processors,
  # and record that in the .buildinfo; a fixed number keeps the records the
  # same wherever the release is made.
  set(options -us -uc -b -J2)
  if(NOT arch STREQUAL NATIVE)
    list(APPEND options -a ${arch} -Pcross,nocheck)
  endif()
  message(STATUS "release: dpkg-buildpackage ${options}")
  execute_process(COMMAND dpkg-buildpackage ${options} WORKING_DIRECTORY "${source}"
    OUTPUT_FILE "${LOGS}/${arch}.log" ERROR_FILE "${LOGS}/${arch}.log" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    file(STRINGS "${LOGS}/${arch}.log" log)
    list(LENGTH log lines)
    if(lines GREATER 40)
      math(EXPR from "${lines} - 40")
      list(SUBLIST log ${from} -1 log)
    endif()
    list(JOIN log "\n" log)
    message(FATAL_ERROR "${log}\nrelease: dpkg-buildpackage ${options} failed for ${arch}")
  endif()
  set(deb "${build}/u16_${version}_${arch}.deb")
  file(COPY "${deb}" "${build}/u16-dbgsym_${version}_${arch}.deb"
    "${build}/u16_${version}_${arch}.buildinfo" DESTINATION "${OUT}")

  # The download: the package's u16, byte for byte, with the notices its
  # package carries; its files take the time of the commit, as the source
  # tarball's do.
  set(name "${dist}-linux-${arch}")
  set(stage "${build}/stage-${arch}")
  file(REMOVE_RECURSE "${stage}")
  file(MAKE_DIRECTORY "${stage}/${name}")
  execute_process(COMMAND dpkg-deb --fsys-tarfile "${deb}"
    COMMAND tar -xOf - ./usr/bin/u16
    OUTPUT_FILE "${stage}/${name}/u16" RESULTS_VARIABLE results)
  if(NOT results STREQUAL "0;0")
    message(FATAL_ERROR "release: taking u16 out of ${deb}: ${results}")
  endif()
  file(CHMOD "${stage}/${name}/u16" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  file(COPY "${source}/man/u16.1" "${source}/LICENSE" DESTINATION "${stage}/${name}")
  file(COPY_FILE /usr/share/doc/musl-dev/copyright "${stage}/${name}/LICENSE.musl")
  file(TIMESTAMP "${source}/CMakeLists.txt" epoch "%s" UTC)
  execute_process(
    COMMAND tar --create --format=gnu --sort=name "--mtime=@${epoch}" --owner=0 --group=0
      --numeric-owner --mode=u=rwX,go=rX -C "${stage}" "${name}"
    COMMAND gzip -9 -n
    OUTPUT_FILE "${OUT}/${name}.tar.gz"
    RESULTS_VARIABLE results)
  if(NOT results STREQUAL "0;0")
    message(FATAL_ERROR "release: writing ${name}.tar.gz: ${results}")
  endif()
  message(STATUS "release: u16_${version}_${arch}.deb and ${name}.tar.gz")
endforeach()
