# SPDX-FileCopyrightText: 2026 the u16 developers
# SPDX-License-Identifier: MIT

# The release, run by `cmake --build build --target release` as
#   cmake -DTARBALL=... -DOUT=... -DWORK=... -P release.cmake
# in the fixed environment CMakeLists.txt gives it.  From the source
# tarball TARBALL (the dist target's, or the one the source folder was
# unpacked from), writes to OUT: the tarball itself; for every architecture
# with a toolchain file whose cross compiler and musl this machine has,
# u16-VERSION-linux-ARCH.tar.gz with the stripped static u16, its manual
# page, its licence and musl's notice; u16-VERSION.buildinfo, the record of
# what made them; and SHA256SUMS over them all.  Each u16 is the plain
# build of its toolchain file, the build whose suite CI runs.  Glibc is
# never linked statically into a download (its LGPL would ask for what it
# takes to relink it), so an architecture without musl has none.  File
# times are the tarball's, owners and modes fixed, gzip without a time
# stamp: any two runs with the same packages installed give the same bytes.

cmake_policy(VERSION 3.20...3.31)
include("${CMAKE_CURRENT_LIST_DIR}/buildinfo.cmake")

foreach(var TARBALL OUT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "release.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT EXISTS "${TARBALL}")
  message(FATAL_ERROR "release: no ${TARBALL}: a release is made in a git checkout, "
    "or in the folder unpacked from the source tarball with the tarball beside it")
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "release: ${command}: ${rc}")
  endif()
endfunction()

# The tools, found where the fixed PATH has them; the record names the
# packages their files belong to, with make's shell.
foreach(tool tar gzip sha256sum env)
  find_program(${tool} ${tool})
  if(NOT ${tool})
    message(FATAL_ERROR "release: no ${tool} in $ENV{PATH}")
  endif()
endforeach()
set(used "${CMAKE_COMMAND}" "${tar}" "${gzip}" "${sha256sum}" "${env}" /bin/sh)

# The binaries are built from the released source, not the working tree.
get_filename_component(tarball_name "${TARBALL}" NAME)
string(REGEX REPLACE "\\.tar\\.gz$" "" dist "${tarball_name}")
string(REGEX REPLACE "^u16-" "" version "${dist}")
file(REMOVE_RECURSE "${OUT}" "${WORK}")
file(MAKE_DIRECTORY "${OUT}" "${WORK}")
run("${tar}" -xzf "${TARBALL}" -C "${WORK}")
set(source "${WORK}/${dist}")
# git archive gives every file the time of the commit.
file(TIMESTAMP "${source}/CMakeLists.txt" epoch "%s" UTC)
# The same time for anything in the builds that would stamp one.
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
file(COPY "${TARBALL}" DESTINATION "${OUT}")
set(archives "")
set(architectures "")

file(GLOB toolchains "${source}/cmake/toolchains/*-linux-*.cmake")
list(SORT toolchains)
foreach(toolchain IN LISTS toolchains)
  foreach(setting arch triplet)
    file(STRINGS "${toolchain}" line REGEX "^set\\(u16_${setting} ")
    string(REGEX REPLACE "^set\\(u16_${setting} ([^)]+)\\)$" "\\1" ${setting} "${line}")
  endforeach()

  find_program(compiler_${arch} ${triplet}-g++)
  if(NOT compiler_${arch})
    message(STATUS "release: no ${arch}: no ${triplet}-g++ (Debian package g++-${triplet})")
    continue()
  endif()
  # The plain toolchain build: nothing of the caller's environment reaches it.
  set(build "${WORK}/build-${arch}")
  run("${CMAKE_COMMAND}" -G "Unix Makefiles" -S "${source}" -B "${build}"
    "-DCMAKE_TOOLCHAIN_FILE=${toolchain}")
  load_cache("${build}" READ_WITH_PREFIX "${arch}_"
    U16_C_LIBRARY U16_MUSL_SPECS CMAKE_STRIP CMAKE_MAKE_PROGRAM)
  if(NOT ${arch}_U16_C_LIBRARY STREQUAL "musl")
    message(STATUS "release: no ${arch}: no musl for it (Debian package musl-dev:${arch})")
    continue()
  endif()
  run("${CMAKE_COMMAND}" --build "${build}" --target u16)
  # The toolchain file names the compiler; the build found it, and keeps its
  # path beside the cache.
  file(GLOB compiler_file "${build}/CMakeFiles/*/CMakeCXXCompiler.cmake")
  file(STRINGS "${compiler_file}" compiler REGEX "^set\\(CMAKE_CXX_COMPILER \"")
  string(REGEX REPLACE "^set\\(CMAKE_CXX_COMPILER \"([^\"]*)\"\\)$" "\\1" compiler "${compiler}")
  foreach(file IN ITEMS "${compiler}" "${${arch}_CMAKE_STRIP}" "${${arch}_U16_MUSL_SPECS}"
      "${${arch}_CMAKE_MAKE_PROGRAM}")
    if(NOT IS_ABSOLUTE "${file}")
      message(FATAL_ERROR "release: ${arch}: a tool of the build has no path ('${file}')")
    endif()
    list(APPEND used "${file}")
  endforeach()

  set(name "${dist}-linux-${arch}")
  set(stage "${WORK}/stage-${arch}")
  file(MAKE_DIRECTORY "${stage}/${name}")
  run("${${arch}_CMAKE_STRIP}" -o "${stage}/${name}/u16" "${build}/u16")
  file(COPY "${source}/man/u16.1" "${source}/LICENSE" "${source}/LICENSE.musl"
    DESTINATION "${stage}/${name}")
  execute_process(
    COMMAND "${tar}" --create --format=gnu --sort=name "--mtime=@${epoch}" --owner=0 --group=0
      --numeric-owner --mode=u=rwX,go=rX -C "${stage}" "${name}"
    COMMAND "${gzip}" -9 -n
    OUTPUT_FILE "${OUT}/${name}.tar.gz"
    RESULTS_VARIABLE results)
  if(NOT results STREQUAL "0;0")
    message(FATAL_ERROR "release: writing ${name}.tar.gz: ${results}")
  endif()
  list(APPEND archives "${name}.tar.gz")
  list(APPEND architectures "${arch}")
  message(STATUS "release: ${name}.tar.gz")
endforeach()
list(SORT archives)
list(SORT architectures)

# The record, in the form of Debian's .buildinfo (deb-buildinfo(5)): what
# was built from which tarball, on which Debian release, with exactly
# which packages, in which environment.  Nothing of this machine beyond
# those: no date, host name, path or kernel.
file(STRINGS /etc/dpkg/origins/default vendor REGEX "^Vendor: ")
string(REGEX REPLACE "^Vendor: *" "" vendor "${vendor}")
foreach(field VERSION_ID VERSION_CODENAME)
  file(STRINGS /etc/os-release ${field} REGEX "^${field}=")
  string(REGEX REPLACE "^${field}=\"?([^\"]*)\"?$" "\\1" ${field} "${${field}}")
endforeach()
execute_process(COMMAND dpkg --print-architecture
  OUTPUT_VARIABLE build_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
u16_installed_build_depends(depends ${used})
list(JOIN depends ",\n " depends)
set(checksums "")
foreach(file IN ITEMS "${tarball_name}" ${archives})
  file(SHA256 "${OUT}/${file}" sum)
  file(SIZE "${OUT}/${file}" size)
  string(APPEND checksums "\n ${sum} ${size} ${file}")
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -E environment OUTPUT_VARIABLE environment)
string(REGEX REPLACE "\n$" "" environment "${environment}")
string(REPLACE "\n" ";" environment "${environment}")
list(SORT environment)
list(TRANSFORM environment REPLACE "^([^=]*)=(.*)$" " \\1=\"\\2\"")
list(JOIN environment "\n" environment)
list(JOIN architectures " " architectures)
file(WRITE "${OUT}/${dist}.buildinfo" "Format: 1.0
Source: u16
Architecture: source ${architectures}
Version: ${version}
Checksums-Sha256:${checksums}
Build-Origin: ${vendor}
Build-Origin-Version: ${VERSION_ID}
Build-Origin-Codename: ${VERSION_CODENAME}
Build-Architecture: ${build_arch}
Installed-Build-Depends:
 ${depends}
Environment:
${environment}
")

set(published "${tarball_name}" ${archives} "${dist}.buildinfo")
list(SORT published)
execute_process(COMMAND "${sha256sum}" ${published} WORKING_DIRECTORY "${OUT}"
  OUTPUT_FILE "${OUT}/SHA256SUMS" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "release: sha256sum: ${rc}")
endif()
message(STATUS "release: ${OUT}/SHA256SUMS")
