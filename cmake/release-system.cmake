# SPDX-FileCopyrightText: 2026 the u16 developers
# SPDX-License-Identifier: MIT

# One system's share of the release, run by cmake/release.cmake inside the
# minimal Debian system it makes for this Debian release, as
#   cmake -DTARBALL=/build/u16-VERSION.tar.gz -DOUT=/build/out [-DRECORD=...]
#     -P release-system.cmake
# with nothing in the environment but PATH=/usr/bin:/bin, LC_ALL=C and
# TZ=UTC0.  For each architecture that cmake/release-systems.cmake lists for
# this system, writes to OUT u16-VERSION-linux-ARCH.tar.gz: one folder with
# the stripped static u16, its manual page, its licence and musl's notice.
# Then the record of the system, u16-VERSION-CODENAME.buildinfo, in the
# format of Debian's .buildinfo (deb-buildinfo(5)).  With RECORD, a
# published record that the system was made from, the system must hold
# exactly the packages it names, or nothing is built.
#
# Everything here comes from the tarball and the system: file times are
# the commit's, owners and modes fixed, gzip without a time stamp, and the
# record holds no date, host name or kernel.  The same tarball in a system
# with the same packages gives the same bytes.

cmake_policy(VERSION 3.20...3.31)

foreach(var TARBALL OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "release-system.cmake needs -D${var}=...")
  endif()
endforeach()

# Runs a command; if it fails, shows what it said and stops.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${out}\nrelease: ${command}: ${rc}")
  endif()
endfunction()

# The value of a `set(u16_NAME VALUE)` line of a file.
function(setting out file name)
  file(STRINGS "${file}" line REGEX "^set\\(u16_${name} ")
  string(REGEX REPLACE "^set\\(u16_${name} \"?([^\")]*)\"?\\)$" "\\1" value "${line}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

get_filename_component(tarball_name "${TARBALL}" NAME)
get_filename_component(build "${TARBALL}" DIRECTORY)
string(REGEX REPLACE "\\.tar\\.gz$" "" dist "${tarball_name}")
string(REGEX REPLACE "^u16-" "" version "${dist}")
file(STRINGS /etc/os-release codename REGEX "^VERSION_CODENAME=")
string(REGEX REPLACE "^VERSION_CODENAME=\"?([^\"]*)\"?$" "\\1" codename "${codename}")
execute_process(COMMAND dpkg --print-architecture
  OUTPUT_VARIABLE build_arch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# The source tree, unpacked where any rebuild unpacks it.
set(source "${build}/${dist}")
set(work "${build}/work")
file(REMOVE_RECURSE "${source}" "${work}" "${OUT}")
file(MAKE_DIRECTORY "${work}" "${OUT}")
run(tar -xzf "${TARBALL}" -C "${build}")
# git archive gives every file the time of the commit, and names the commit
# in the tarball's first header (what `git get-tar-commit-id` reads).
file(TIMESTAMP "${source}/CMakeLists.txt" epoch "%s" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
execute_process(COMMAND gzip -dc "${TARBALL}" COMMAND head -c 1024 COMMAND tr "\\000" "\\n"
  OUTPUT_VARIABLE header)
if(NOT header MATCHES "\n52 comment=([0-9a-f]+)\n")
  message(FATAL_ERROR "release: ${tarball_name} does not name its commit, as git archive does")
endif()
set(commit "${CMAKE_MATCH_1}")

file(STRINGS "${source}/cmake/release-systems.cmake" architectures
  REGEX "^set\\(u16_release_system_${codename} ")
string(REGEX REPLACE "^set\\(u16_release_system_${codename} ([^)]*)\\)$" "\\1"
  architectures "${architectures}")
separate_arguments(architectures)
if(NOT architectures)
  message(FATAL_ERROR "release: cmake/release-systems.cmake names no architectures for "
    "Debian ${codename}, this system's release")
endif()
list(SORT architectures)

# The packages of this system, `name (= version)`, qualified with `:arch`
# where the architecture is a foreign one, as dpkg-genbuildinfo writes them,
# and in its order: by name, the unqualified first.  The system holds only
# what the release needs, so all of it is the build environment: the
# essential packages, the compilers, musl, CMake and make, and what they
# depend on.
execute_process(
  COMMAND dpkg-query -W "-f=\${db:Status-Status} \${Package} \${Architecture} \${Version}\\n"
  OUTPUT_VARIABLE db COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" db "${db}")
set(installed "")
foreach(line IN LISTS db)
  if(line MATCHES "^installed ([^ ]+) ([^ ]+) ([^ ]+)$")
    set(entry "${CMAKE_MATCH_1} (= ${CMAKE_MATCH_3})")
    if(NOT CMAKE_MATCH_2 STREQUAL build_arch AND NOT CMAKE_MATCH_2 STREQUAL "all")
      set(entry "${CMAKE_MATCH_1}:${CMAKE_MATCH_2} (= ${CMAKE_MATCH_3})")
    endif()
    list(APPEND installed "${CMAKE_MATCH_1}\t${entry}")
  endif()
endforeach()
list(SORT installed)
list(TRANSFORM installed REPLACE "^[^\t]*\t" "")

if(DEFINED RECORD)
  file(STRINGS "${RECORD}" named REGEX "^ [^ ]+ \\(= [^)]+\\),?$")
  list(TRANSFORM named REPLACE "^ (.*[)]),?$" "\\1")
  set(missing "${named}")
  list(REMOVE_ITEM missing ${installed})
  set(unnamed "${installed}")
  list(REMOVE_ITEM unnamed ${named})
  if(missing OR unnamed)
    list(JOIN missing ", " missing)
    list(JOIN unnamed ", " unnamed)
    message(FATAL_ERROR "release: the system made from ${RECORD} does not hold what it names.\n"
      "Named but not installed: ${missing}\nInstalled but not named: ${unnamed}")
  endif()
endif()

file(GLOB toolchains "${source}/cmake/toolchains/*-linux-*.cmake")
set(archives "")
foreach(arch IN LISTS architectures)
  set(toolchain "")
  foreach(file IN LISTS toolchains)
    setting(name "${file}" arch)
    if(name STREQUAL arch)
      set(toolchain "${file}")
      setting(triplet "${file}" triplet)
    endif()
  endforeach()
  if(NOT toolchain)
    message(FATAL_ERROR "release: no toolchain file in cmake/toolchains names ${arch}")
  endif()

  # The plain toolchain build, but for musl, which it must find: a download
  # is never linked with glibc, whose LGPL would ask for what it takes to
  # relink it.
  set(dir "${work}/build-${arch}")
  run("${CMAKE_COMMAND}" -G "Unix Makefiles" -S "${source}" -B "${dir}" "-DCMAKE_TOOLCHAIN_FILE=${toolchain}"
    -DU16_LIBC=musl)
  run("${CMAKE_COMMAND}" --build "${dir}" --target u16)
  load_cache("${dir}" READ_WITH_PREFIX "" CMAKE_STRIP)

  set(name "${dist}-linux-${arch}")
  set(stage "${work}/stage-${arch}")
  file(MAKE_DIRECTORY "${stage}/${name}")
  run("${CMAKE_STRIP}" -o "${stage}/${name}/u16" "${dir}/u16")
  file(COPY "${source}/man/u16.1" "${source}/LICENSE" "${source}/LICENSE.musl"
    DESTINATION "${stage}/${name}")
  execute_process(
    COMMAND tar --create --format=gnu --sort=name "--mtime=@${epoch}" --owner=0 --group=0
      --numeric-owner --mode=u=rwX,go=rX -C "${stage}" "${name}"
    COMMAND gzip -9 -n
    OUTPUT_FILE "${OUT}/${name}.tar.gz"
    RESULTS_VARIABLE results)
  if(NOT results STREQUAL "0;0")
    message(FATAL_ERROR "release: writing ${name}.tar.gz: ${results}")
  endif()
  list(APPEND archives "${name}.tar.gz")
  message(STATUS "release: ${name}.tar.gz")
endforeach()
list(SORT archives)

# Why the build is not as pristine as it could be, by dpkg's own tests
# (Dpkg::Vendor::Debian, dpkg-genbuildinfo): /usr merged by symbolic
# links, files under /usr/local, and whether a program built for another
# architecture runs here (with binfmt_misc and qemu-user, say).
set(taints "")
foreach(dir IN ITEMS bin sbin lib lib32 libo32 libx32 lib64)
  if(IS_SYMLINK "/${dir}")
    file(READ_SYMLINK "/${dir}" target)
    if(target STREQUAL "usr/${dir}" OR target STREQUAL "/usr/${dir}")
      list(APPEND taints merged-usr-via-aliased-dirs)
      break()
    endif()
  endif()
endforeach()
foreach(kind IN ITEMS configs:etc includes:include programs:bin programs:sbin libraries:lib)
  string(REPLACE ":" ";" kind "${kind}")
  list(GET kind 0 type)
  list(GET kind 1 dir)
  file(GLOB_RECURSE files LIST_DIRECTORIES false "/usr/local/${dir}/*")
  if(files)
    list(APPEND taints "usr-local-has-${type}")
  endif()
endforeach()
file(WRITE "${work}/cross.c" "#include <unistd.h>\nint main() { write(1, \"ok\", 2); return 0; }\n")
foreach(file IN LISTS toolchains)
  setting(arch "${file}" arch)
  setting(triplet "${file}" triplet)
  if(arch STREQUAL build_arch OR NOT arch IN_LIST architectures)
    continue()
  endif()
  execute_process(COMMAND ${triplet}-gcc -w -x c -o "${work}/cross-${arch}" "${work}/cross.c"
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    execute_process(COMMAND "${work}/cross-${arch}" RESULT_VARIABLE rc OUTPUT_VARIABLE said
      ERROR_QUIET)
    if(rc STREQUAL "0" AND said STREQUAL "ok")
      list(APPEND taints can-execute-cross-built-programs)
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES taints)
list(SORT taints)

# The record.  Checksums of the archives this system made; the origin and
# architecture of the system; the source tree's path; every package
# installed; the environment; and the commit of the tarball.
set(checksums "")
foreach(algorithm IN ITEMS MD5 SHA1 SHA256)
  set(lines "")
  foreach(file IN LISTS archives)
    file(${algorithm} "${OUT}/${file}" sum)
    file(SIZE "${OUT}/${file}" size)
    string(APPEND lines "\n ${sum} ${size} ${file}")
  endforeach()
  string(TOLOWER "${algorithm}" name)
  string(REPLACE "md5" "Md5" name "${name}")
  string(REPLACE "sha" "Sha" name "${name}")
  string(APPEND checksums "Checksums-${name}:${lines}\n")
endforeach()
file(STRINGS /etc/dpkg/origins/default vendor REGEX "^Vendor: ")
string(REGEX REPLACE "^Vendor: *" "" vendor "${vendor}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E environment OUTPUT_VARIABLE environment)
string(REGEX REPLACE "\n$" "" environment "${environment}")
string(REPLACE "\n" ";" environment "${environment}")
list(SORT environment)
list(TRANSFORM environment REPLACE "^([^=]*)=(.*)$" " \\1=\"\\2\"")
list(JOIN environment "\n" environment)
list(JOIN architectures " " architecture_list)
list(JOIN installed ",\n " installed)
set(tainted "")
if(taints)
  list(JOIN taints "\n " taints)
  set(tainted "Build-Tainted-By:\n ${taints}\n")
endif()
file(WRITE "${OUT}/${dist}-${codename}.buildinfo" "Format: 1.0
Source: u16
Binary: u16
Architecture: ${architecture_list}
Version: ${version}
${checksums}Build-Origin: ${vendor}
Build-Architecture: ${build_arch}
Build-Path: ${source}
${tainted}Installed-Build-Depends:
 ${installed}
Environment:
${environment}
Git-Commit: ${commit}
")
message(STATUS "release: ${dist}-${codename}.buildinfo")
