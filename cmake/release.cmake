# SPDX-FileCopyrightText: 2026 the u16 developers
# SPDX-License-Identifier: MIT

# The release, run by `cmake --build build --target release` as
#   cmake -DTARBALL=... -DOUT=... -DWORK=... -DMIRROR=... -DSECURITY_MIRROR=...
#     -DAGAIN=ON|OFF -P release.cmake
#
# Nothing of this machine reaches a download.  For each Debian release that
# the tarball's cmake/release-systems.cmake names, mmdebstrap makes a
# minimal Debian system of its own from the archive as it is today (its
# default mirrors, or MIRROR and SECURITY_MIRROR): the essential packages,
# and what debian/control says the build for each of that system's
# architectures needs, as apt-get build-dep installs it.  In it,
# cmake/release-system.cmake builds the Debian package for each of those
# architectures from the source tarball TARBALL, and the download from each
# package.  With AGAIN, each system is instead made of exactly the packages
# that the published records beside TARBALL name (u16_VERSION_ARCH.buildinfo,
# one per architecture), at their versions: the release made again, to be
# compared with the published one.
#
# Of the caller's environment, only PATH, which finds mmdebstrap and what
# it runs, and apt's proxy settings, which cannot change a byte, reach
# mmdebstrap; inside, each build sees a fixed environment.
#
# Writes to OUT: the tarball, and for every architecture its package, its
# u16-dbgsym package, its record and its download; and SHA256SUMS over them
# all.  WORK keeps, for each system, mmdebstrap's log, each build's log
# (logs-CODENAME/ARCH.log), dpkg's status at the end and the copyright file
# of its musl.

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
set(environment /usr/bin/env -i "PATH=$ENV{PATH}" LC_ALL=C TZ=UTC0)
foreach(var http_proxy https_proxy no_proxy)
  if(DEFINED ENV{${var}})
    list(APPEND environment "${var}=$ENV{${var}}")
  endif()
endforeach()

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

# Made again from published records: one for each architecture,
# u16_VERSION_ARCH.buildinfo, each naming every package of its build with
# its version; a system is made of what its architectures' records name.
string(REGEX REPLACE "^u16-" "" version "${dist}")
get_filename_component(beside "${TARBALL}" DIRECTORY)
if(AGAIN)
  foreach(codename IN LISTS systems)
    set(packages_${codename} "")
    foreach(arch IN LISTS archs_${codename})
      set(record "${beside}/u16_${version}_${arch}.buildinfo")
      if(NOT EXISTS "${record}")
        message(FATAL_ERROR "release: no ${record} to make the ${codename} system again from")
      endif()
      file(STRINGS "${record}" named REGEX "^ [^ ]+ \\(= [^)]+\\),?$")
      list(TRANSFORM named REPLACE "^ ([^ ]+) \\(= ([^)]+)\\),?$" "\\1=\\2")
      list(APPEND packages_${codename} ${named})
      file(COPY "${record}" DESTINATION "${WORK}/upload/records-${codename}")
    endforeach()
    list(REMOVE_DUPLICATES packages_${codename})
  endforeach()
endif()

# The archive: mmdebstrap's own defaults (Debian's archive, and for a
# stable release its -updates and -security suites), or the mirrors given.
if(MIRROR OR SECURITY_MIRROR)
  if(NOT MIRROR OR NOT SECURITY_MIRROR)
    message(FATAL_ERROR "release: U16_DEBIAN_MIRROR and U16_DEBIAN_SECURITY_MIRROR go together")
  endif()
endif()

foreach(codename IN LISTS systems)
  set(foreign ${archs_${codename}})
  list(REMOVE_ITEM foreign ${build_arch})
  list(JOIN foreign "," foreign)
  set(options --mode=unshare --variant=essential "--architectures=${build_arch},${foreign}"
    --setup-hook "mkdir -p \"$1/build\""
    "--customize-hook=upload upload/${tarball_name} /build/${tarball_name}"
    "--customize-hook=upload upload/release-system.cmake /build/release-system.cmake")
  set(define_records "")
  if(AGAIN)
    # The records name versions that a snapshot of the archive may still
    # have, long after its signature's validity has run out.
    list(JOIN packages_${codename} "," include)
    list(APPEND options "--include=${include}" "--aptopt=Acquire::Check-Valid-Until \"false\""
      "--customize-hook=mkdir -p \"$1/build/records\""
      "--customize-hook=sync-in upload/records-${codename} /build/records")
    set(define_records -DRECORDS=/build/records)
  else()
    # What debian/control says each build needs, as apt-get build-dep
    # installs it, run from outside as mmdebstrap runs apt itself.
    list(APPEND options "--customize-hook=chroot \"$1\" tar -xzf /build/${tarball_name} -C /build")
    foreach(arch IN LISTS archs_${codename})
      set(cross "")
      if(NOT arch STREQUAL build_arch)
        set(cross "-a ${arch} -P cross,nocheck")
      endif()
      list(APPEND options "--customize-hook=APT_CONFIG=\"$MMDEBSTRAP_APT_CONFIG\" apt-get -o DPkg::Chroot-Directory=\"$1\" --yes --no-install-recommends build-dep ${cross} \"$1/build/${dist}\"")
    endforeach()
  endif()
  list(JOIN archs_${codename} " " architectures)
  list(APPEND options
    "--customize-hook=chroot \"$1\" /usr/bin/env -i PATH=/usr/bin:/bin LC_ALL=C TZ=UTC0 cmake -DTARBALL=/build/${tarball_name} -DOUT=/build/out -DLOGS=/build/logs \"-DARCHITECTURES=${architectures}\" -DNATIVE=${build_arch} ${define_records} -P /build/release-system.cmake"
    "--customize-hook=sync-out /build/out out-${codename}"
    "--customize-hook=sync-out /build/logs logs-${codename}"
    "--customize-hook=download /var/lib/dpkg/status ${codename}.status"
    "--customize-hook=download /usr/share/doc/musl-dev/copyright ${codename}.musl-copyright")
  set(sources "")
  if(MIRROR)
    set(sources "deb ${MIRROR} ${codename} main" "deb ${MIRROR} ${codename}-updates main"
      "deb ${SECURITY_MIRROR} ${codename}-security main")
  endif()
  message(STATUS "release: making the Debian ${codename} system for ${archs_${codename}}")
  execute_process(
    COMMAND ${environment} "${mmdebstrap}" ${options} ${codename} /dev/null ${sources}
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
    list(JOIN log "\n" tail)
    # Which of the things mmdebstrap needs failed, in its own (or apt's)
    # words, the first line that tells.
    set(proxy "")
    foreach(var http_proxy https_proxy)
      if("$ENV{${var}}" MATCHES "^[a-z]+://([^/@]*@)?([^/]+)")
        list(APPEND proxy "${CMAKE_MATCH_2}")
      endif()
    endforeach()
    set(cause "")
    foreach(line IN LISTS log)
      if(line MATCHES "newuidmap|newgidmap|subuid|subgid|unshare")
        set(cause "subordinate ids: mmdebstrap's unshare mode needs root, or a user that "
          "/etc/subuid and /etc/subgid give ids to, with newuidmap and newgidmap (package uidmap)")
      elseif(line MATCHES "[Pp]roxy" OR (proxy AND line MATCHES "Could not connect to (${proxy})"))
        list(JOIN proxy " " proxies)
        set(cause "the proxy (${proxies}), which apt could not use")
      elseif(line MATCHES "No space left on device")
        set(cause "space: the disk under /tmp, where mmdebstrap makes the system, or under ${WORK} is full")
      elseif(line MATCHES "Could not resolve|Temporary failure resolving|Network is unreachable|Could not connect|Connection timed out|Connection failed|Failed to fetch .* 5[0-9][0-9] ")
        set(cause "the network: the archive could not be reached")
      elseif(line MATCHES "Permission denied")
        set(cause "permissions: a folder mmdebstrap or apt needs could not be entered or written")
      else()
        continue()
      endif()
      string(STRIP "${line}" said)
      string(APPEND cause ".  It said: ${said}")
      break()
    endforeach()
    if(NOT cause)
      set(cause "see the end of ${WORK}/${codename}.log above")
    endif()
    string(CONCAT cause ${cause})
    message(FATAL_ERROR "${tail}\nrelease: the minimal Debian ${codename} system could not be "
      "made, or the release could not be built in it (the end of ${WORK}/${codename}.log is "
      "above).  What failed: ${cause}")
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
