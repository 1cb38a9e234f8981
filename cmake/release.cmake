# SPDX-FileCopyrightText: 2026 the u16 developers
# SPDX-License-Identifier: MIT

# The release, run by `cmake --build build --target release` as
#   cmake -DTARBALL=... -DOUT=... -DWORK=... -DMIRROR=... -DSECURITY_MIRROR=...
#     -DAGAIN=ON|OFF -P release.cmake
# in the fixed environment CMakeLists.txt gives it.
#
# The downloads are never built from this machine's own packages.  For each
# Debian release that the tarball's cmake/release-systems.cmake names,
# mmdebstrap makes a minimal Debian system of its own: the essential
# packages, and the compilers and musl of that system's architectures with
# CMake and make, from the archive at MIRROR (and SECURITY_MIRROR) as it is
# today.  In it, cmake/release-system.cmake builds the archives from the
# source tarball TARBALL and writes the system's record.  With AGAIN, each
# system is made from the record of a published release that lies beside
# TARBALL (u16-VERSION-CODENAME.buildinfo), holding exactly the packages it
# names at their versions: the release made again, to be compared with the
# published one.
#
# Writes to OUT: the tarball, every archive, every record, and SHA256SUMS
# over them all.  WORK keeps, for each system, mmdebstrap's log, the
# packages asked for (CODENAME.include) and dpkg's status at the end.

cmake_policy(VERSION 3.20...3.31)

foreach(var TARBALL OUT WORK MIRROR SECURITY_MIRROR AGAIN)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "release.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT EXISTS "${TARBALL}")
  message(FATAL_ERROR "release: no ${TARBALL}: a release is made in a git checkout, "
    "or in the folder unpacked from the source tarball with the tarball beside it")
endif()
find_program(mmdebstrap mmdebstrap)
if(NOT mmdebstrap)
  message(FATAL_ERROR "release: no mmdebstrap in $ENV{PATH} (the Debian package mmdebstrap), "
    "which makes the minimal Debian systems the release is built in")
endif()

get_filename_component(tarball_name "${TARBALL}" NAME)
string(REGEX REPLACE "\\.tar\\.gz$" "" dist "${tarball_name}")
file(REMOVE_RECURSE "${OUT}" "${WORK}")
file(MAKE_DIRECTORY "${OUT}" "${WORK}/upload")
file(COPY "${TARBALL}" DESTINATION "${WORK}/upload")
file(ARCHIVE_EXTRACT INPUT "${TARBALL}" DESTINATION "${WORK}" PATTERNS "${dist}/cmake")
set(source "${WORK}/${dist}")
file(COPY "${source}/cmake/release-system.cmake" DESTINATION "${WORK}/upload")

# The systems, in the order they are declared, and their architectures.
file(STRINGS "${source}/cmake/release-systems.cmake" build_arch
  REGEX "^set\\(u16_release_architecture ")
string(REGEX REPLACE "^set\\(u16_release_architecture ([^)]*)\\)$" "\\1" build_arch "${build_arch}")
file(STRINGS "${source}/cmake/release-systems.cmake" declared REGEX "^set\\(u16_release_system_")
set(systems "")
foreach(line IN LISTS declared)
  string(REGEX REPLACE "^set\\(u16_release_system_([a-z]+) ([^)]*)\\)$" "\\1" codename "${line}")
  string(REGEX REPLACE "^set\\(u16_release_system_([a-z]+) ([^)]*)\\)$" "\\2" archs_${codename} "${line}")
  separate_arguments(archs_${codename})
  list(SORT archs_${codename})
  foreach(arch IN LISTS archs_${codename})
    if(DEFINED system_of_${arch})
      message(FATAL_ERROR "release: cmake/release-systems.cmake declares ${arch} for both "
        "${system_of_${arch}} and ${codename}")
    endif()
    set(system_of_${arch} ${codename})
  endforeach()
  list(APPEND systems ${codename})
endforeach()
if(NOT systems OR NOT build_arch)
  message(FATAL_ERROR "release: cmake/release-systems.cmake declares no system")
endif()

# What each system installs beyond the essential packages.  The compiler of
# the system's own architecture is g++; the others are Debian's cross
# compilers, g++-TRIPLET.
file(GLOB toolchains "${source}/cmake/toolchains/*-linux-*.cmake")
foreach(toolchain IN LISTS toolchains)
  file(STRINGS "${toolchain}" arch REGEX "^set\\(u16_arch ")
  string(REGEX REPLACE "^set\\(u16_arch ([^)]+)\\)$" "\\1" arch "${arch}")
  file(STRINGS "${toolchain}" triplet_${arch} REGEX "^set\\(u16_triplet ")
  string(REGEX REPLACE "^set\\(u16_triplet ([^)]+)\\)$" "\\1" triplet_${arch} "${triplet_${arch}}")
endforeach()
foreach(codename IN LISTS systems)
  set(packages_${codename} cmake make)
  foreach(arch IN LISTS archs_${codename})
    if(NOT DEFINED triplet_${arch})
      message(FATAL_ERROR "release: no toolchain file in cmake/toolchains names ${arch}")
    endif()
    if(arch STREQUAL build_arch)
      list(APPEND packages_${codename} g++ musl-dev)
    else()
      string(REPLACE "_" "-" compiler "g++-${triplet_${arch}}")
      list(APPEND packages_${codename} ${compiler} musl-dev:${arch})
    endif()
  endforeach()
endforeach()

# Made again from published records: each names its architectures, and so
# its system, and every package with its version.
if(AGAIN)
  get_filename_component(published "${TARBALL}" DIRECTORY)
  file(GLOB records "${published}/${dist}-*.buildinfo")
  if(NOT records)
    message(FATAL_ERROR "release: no record (${dist}-CODENAME.buildinfo) beside ${TARBALL} "
      "to make the release again from")
  endif()
  set(made "")
  foreach(record IN LISTS records)
    file(STRINGS "${record}" archs REGEX "^Architecture: ")
    string(REGEX REPLACE "^Architecture: " "" archs "${archs}")
    separate_arguments(archs)
    list(SORT archs)
    set(found "")
    foreach(codename IN LISTS systems)
      if(archs_${codename} STREQUAL archs)
        set(found ${codename})
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "release: ${record} is for ${archs}, which no system of "
        "cmake/release-systems.cmake makes")
    endif()
    file(STRINGS "${record}" named REGEX "^ [^ ]+ \\(= [^)]+\\),?$")
    list(TRANSFORM named REPLACE "^ ([^ ]+) \\(= ([^)]+)\\),?$" "\\1=\\2")
    set(packages_${found} ${named})
    set(record_${found} "${record}")
    file(COPY "${record}" DESTINATION "${WORK}/upload")
    list(APPEND made ${found})
  endforeach()
  set(systems ${made})
endif()

foreach(codename IN LISTS systems)
  set(foreign ${archs_${codename}})
  list(REMOVE_ITEM foreign ${build_arch})
  list(JOIN foreign "," foreign)
  list(JOIN packages_${codename} "," include)
  set(options --mode=unshare --variant=essential "--architectures=${build_arch},${foreign}"
    "--include=${include}")
  set(define_record "")
  if(DEFINED record_${codename})
    # A record names versions that a snapshot of the archive may still
    # have, long after its signature's validity has run out.
    get_filename_component(record_name "${record_${codename}}" NAME)
    list(APPEND options "--aptopt=Acquire::Check-Valid-Until \"false\""
      "--customize-hook=upload upload/${record_name} /build/record.buildinfo")
    set(define_record -DRECORD=/build/record.buildinfo)
  endif()
  file(WRITE "${WORK}/${codename}.include" "${include}\n")
  message(STATUS "release: making the Debian ${codename} system for ${archs_${codename}}")
  execute_process(
    COMMAND /usr/bin/env "TMPDIR=${WORK}" "${mmdebstrap}" ${options}
      "--customize-hook=upload upload/${tarball_name} /build/${tarball_name}"
      "--customize-hook=upload upload/release-system.cmake /build/release-system.cmake"
      "--customize-hook=chroot \"$1\" /usr/bin/env -i PATH=/usr/bin:/bin LC_ALL=C TZ=UTC0 cmake -DTARBALL=/build/${tarball_name} -DOUT=/build/out ${define_record} -P /build/release-system.cmake"
      "--customize-hook=sync-out /build/out out-${codename}"
      "--customize-hook=download /var/lib/dpkg/status ${codename}.status"
      --setup-hook "mkdir -p \"$1/build\""
      ${codename} /dev/null
      "deb ${MIRROR} ${codename} main"
      "deb ${MIRROR} ${codename}-updates main"
      "deb ${SECURITY_MIRROR} ${codename}-security main"
    WORKING_DIRECTORY "${WORK}"
    OUTPUT_FILE "${WORK}/${codename}.log" ERROR_FILE "${WORK}/${codename}.log"
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    file(STRINGS "${WORK}/${codename}.log" log)
    list(LENGTH log lines)
    if(lines GREATER 40)
      math(EXPR from "${lines} - 40")
      list(SUBLIST log ${from} -1 log)
    endif()
    list(JOIN log "\n" log)
    message(FATAL_ERROR "${log}\nrelease: the minimal Debian ${codename} system could not be "
      "made, or the release could not be built in it (the end of ${WORK}/${codename}.log is "
      "above).  mmdebstrap needs the archive, ${MIRROR} and ${SECURITY_MIRROR}, over the "
      "network, and either root or a user that /etc/subuid and /etc/subgid give ids to "
      "(its unshare mode).")
  endif()
  file(GLOB made "${WORK}/out-${codename}/*")
  file(COPY ${made} DESTINATION "${OUT}")
endforeach()

file(COPY "${TARBALL}" DESTINATION "${OUT}")
file(GLOB published RELATIVE "${OUT}" "${OUT}/*")
list(SORT published)
set(sums "")
foreach(file IN LISTS published)
  file(SHA256 "${OUT}/${file}" sum)
  string(APPEND sums "${sum}  ${file}\n")
endforeach()
file(WRITE "${OUT}/SHA256SUMS" "${sums}")
message(STATUS "release: ${OUT}/SHA256SUMS")
