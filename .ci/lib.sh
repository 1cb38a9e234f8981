# SPDX-FileCopyrightText: 2026 the u16 developers
# SPDX-License-Identifier: MIT

# What the checks in .ci/checks share; each sources this file first.  A
# check runs from the top of the tree, and writes only below $work/NAME,
# NAME being its own or a fixture's that it reads; the checks that try
# the README's commands run apt-get as well, and only when .ci/run may
# install (U16_CI_INSTALL).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
work=${U16_CI_WORK:-$root/build-ci/work}
mkdir -p "$work"

# A check fails with a message that says what is wrong.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# project(VERSION) is the one place the version is stated.
version=$(sed -n 's/^  VERSION //p' CMakeLists.txt)
tarball=u16-$version.tar.gz
native_arch=$(dpkg --print-architecture)

# Every architecture has a toolchain file naming its Debian architecture,
# its cross compiler's triplet, its emulator and the emulator's models of
# its baseline CPU (u16_cpu, a CMake list).
toolchain_value() { sed -n "s/^set(u16_$2 \"\{0,1\}\([^\")]*\)\"\{0,1\})$/\1/p" "$1"; }
toolchain_of() { grep -l "^set(u16_arch $1)$" cmake/toolchains/*-linux-*.cmake; }
# The Debian systems the release is made in, a line each: the codename,
# then the architectures it makes.
release_systems() { sed -n 's/^set(u16_release_system_\([a-z]*\) \(.*\))$/\1 \2/p' cmake/release-systems.cmake; }
# The package that gives an architecture its musl.
musl_package() { echo "musl-dev:$1"; }
# Whether a package is installed, by name or by name:architecture, as dpkg
# had them when this file was read.
have=$(dpkg-query -W -f='${db:Status-Abbrev}${Package} ${Package}:${Architecture}\n' | sed -n 's/^ii \([^ ]*\) \(.*\)$/\1\n\2/p')
installed() { grep -Fx "$1" <<<"$have" >/dev/null; }

# The folder of the build that every check of the default u16 reads: the
# README's own commands, in a copy of the tree (see readme-build).
default_build=$work/default/u16/build

# A new, empty folder for this check.
fresh() {
  rm -rf "$1"
  mkdir -p "$1"
}

# The tracked files as they are in the working tree, copied into DIR.
copy_tracked() { git ls-files -z | xargs -0 cp --parents -t "$1"; }

# The same into a new, empty DIR.
copy_tree() {
  fresh "$1"
  copy_tracked "$1"
}

# Configures and builds u16 in DIR with the README's options, warnings as
# errors, the suite and the given options; only u16 itself is built here.
build_u16() {
  local dir=$1
  shift
  rm -rf "$dir"
  cmake -S . -B "$dir" -DU16_BUILD_TESTS=ON -DU16_WERROR=ON "$@"
  cmake --build "$dir" --target u16
}

# The tests of the build in DIR, with any more ctest options; none found is
# a failure.  Exported, for checks that run it in a shell of their own.
run_ctest() {
  local dir=$1
  shift
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$(nproc)" "$@"
}
export -f run_ctest

# The rest of DIR's build, the suite included, and the suite's run.
run_suite() {
  cmake --build "$1" --parallel
  run_ctest "$1"
}

# The suite of tests/, built on its own with this machine's g++, against
# the u16 in DIR, as the autopkgtest runs it against the installed one.
suite_against() {
  local dir=$1
  rm -rf "$dir/tests"
  cmake -S tests -B "$dir/tests" -DU16_PROGRAM="$dir/u16" -DU16_WERROR=ON
  cmake --build "$dir/tests" --parallel
  run_ctest "$dir/tests"
}

# Whether DIR's u16 is linked as wanted: musl (static, through the specs
# file), musl-native (static, the compiler's own musl, no specs file),
# musl-dynamic (musl's own loader) or dynamic (glibc).
expect_link() {
  local dir=$1 want=$2 kind specs=false
  kind=$(file -b "$dir/u16")
  echo "$dir/u16: $kind"
  if grep -e '-specs=' "$dir/CMakeFiles/u16.dir/link.txt" >/dev/null; then specs=true; fi
  case $want in
    musl) [[ $kind == *"statically linked"* ]] && $specs ;;
    musl-native) [[ $kind == *"statically linked"* ]] && ! $specs ;;
    musl-dynamic) [[ $kind == *"dynamically linked, interpreter /lib/ld-musl-"* ]] ;;
    dynamic) [[ $kind == *"dynamically linked"* ]] ;;
  esac || fail "$dir/u16 is not linked as $want"
}

# The unpacked source tarball in DIR/u16-VERSION, as a distribution takes it.
unpack_tarball() {
  fresh "$1"
  tar -xzf "$work/tarball/$tarball" -C "$1"
}

# The command the README gives after the line MARKER, as it stands.  On
# this machine its apt-get part runs only where .ci/run may install, and
# then only in a check that holds the apt lock; elsewhere it is left out,
# and the check's needs name its packages.  With WHOLE, as it stands
# whatever this machine is (for a minimal system of the check's own).
readme_command() {
  local command
  command=$(awk -v marker="$1" '$0 == marker { found = 1 } found && /^apt-get / { print; exit }' README.md)
  [ -n "$command" ] || fail "README.md has no command after '$1'"
  if [ "${2:-}" = whole ]; then
    :
  elif [ "${U16_CI_INSTALL:-false}" = true ]; then
    [[ " ${U16_CI_LOCKS:-} " == *" apt "* ]] ||
      fail "${U16_CI_CHECK:-this check} would run the README's apt-get on this machine without the apt lock"
  else
    command=${command#*--no-install-recommends * && }
  fi
  echo "$command"
}

# The one line of RELEASING.md that begins with START: a command, as it
# stands there.
releasing_command() {
  local lines
  lines=$(awk -v start="$1" 'index($0, start) == 1' RELEASING.md)
  [ -n "$lines" ] && [ "$(wc -l <<<"$lines")" = 1 ] ||
    fail "RELEASING.md has not one command that begins with '$1'"
  echo "$lines"
}

# dpkg-buildpackage in DIR/u16-VERSION, unpacked from the tarball, under
# UMASK, with the remaining arguments; its log is DIR/build.log, whose end
# is shown if it fails.
debian_build() {
  local dir=$1 mask=$2
  shift 2
  unpack_tarball "$dir"
  (cd "$dir/u16-$version" && umask "$mask" && dpkg-buildpackage -us -uc -b "$@" >../build.log 2>&1) ||
    { tail -50 "$dir/build.log"; fail "dpkg-buildpackage $* failed"; }
}
deb=$work/deb/u16_${version}_${native_arch}.deb

# The release in DIR is the one the release check made, file for file;
# HOW says how DIR's was made, for the message.
same_release() {
  local made=$1 how=$2 release=$work/release/build/release f
  [ "$(ls "$made")" = "$(ls "$release")" ] ||
    fail "$how made $(ls "$made" | tr '\n' ' '), not $(ls "$release" | tr '\n' ' ')"
  for f in "$release"/*; do
    cmp "$f" "$made/${f##*/}" || fail "${f##*/} differs $how"
  done
  echo "the same bytes $how: $(ls "$made" | tr '\n' ' ')"
}

# This machine's Debian release.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")

# A fresh copy at DIR of the minimal Debian RELEASE that minbase-RELEASE
# made.  The copies go once the check passes, since with what the checks
# install in them a whole run would leave about 10 GB of systems behind; a
# failed check's copy stays, to be looked into.
copies=()
minbase_copy() {
  rm -rf "$2"
  cp -a "$work/minbase-$1/root" "$2"
  copies+=("$2")
  trap '[ $? != 0 ] || rm -rf "${copies[@]}"' EXIT
}

# Runs COMMAND with sh as root in the minimal system at DIR, in FOLDER
# there, with its own /proc, /dev and /sys, an environment of its own (but
# for apt's proxy, if this check has one) and no input: usage `in_system
# DIR FOLDER COMMAND`.  The system becomes the root of a mount namespace of
# its own (pivot_root), not a chroot, in which the kernel would let no user
# make a user namespace, as mmdebstrap's unshare mode does.
in_system() {
  # shellcheck disable=SC2016
  unshare --mount --propagation private --fork bash -euc '
    mount --bind "$1" "$1"
    mount -t proc proc "$1/proc"
    mount --rbind /dev "$1/dev"
    mount -t sysfs sysfs "$1/sys"
    cd "$1"
    pivot_root . mnt
    umount -l /mnt
    exec /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin ${http_proxy:+"http_proxy=$http_proxy"} \
      sh -ec "cd $2 && $3"
  ' _ "$@" </dev/null
}

# The proxy that the apt-proxy check started on the loopback address, for
# apt and mmdebstrap in this check to go through.
use_apt_proxy() {
  [ -s "$work/apt-proxy/url" ] || fail "no apt proxy: the apt-proxy check has not run"
  http_proxy=$(cat "$work/apt-proxy/url")
  export http_proxy
}

# Stops the proxy that apt-proxy started, if it runs.
stop_apt_proxy() {
  local pid
  pid=$(cat "$work/apt-proxy/pid" 2>/dev/null) || return 0
  kill "$pid" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
  rm -f "$work/apt-proxy/pid" "$work/apt-proxy/url"
}

# The first line of each paragraph of musl's copyright file MUSL that the
# notices in NOTICES lack, whole and in order; with INDENTED, each line
# indented by one more space, as in a Comment of a Debian copyright file.
# Usage `musl_paragraphs_missing NOTICES MUSL [indented]`.
musl_paragraphs_missing() {
  perl -e '
    local $/;
    open my $n, "<", $ARGV[0] or die "$ARGV[0]: $!\n";
    open my $m, "<", $ARGV[1] or die "$ARGV[1]: $!\n";
    my ($notices, $musl) = (<$n>, <$m>);
    for my $paragraph (split /\n\n+/, $musl) {
      my $wanted = $paragraph;
      $wanted =~ s/^/ /mg if $ARGV[2];
      print((split /\n/, $paragraph)[0], "\n") if index($notices, $wanted) < 0;
    }
  ' "$@"
}

# The RPM that the rpm check builds with Debian's rpm.
rpm_dir=$work/rpm
rpm=$rpm_dir/RPMS/x86_64/u16-${version}-1.x86_64.rpm

# What this check needs, as .ci/CMakeLists.txt declares it (U16_CI_NEEDS,
# U16_CI_ROOT; see check() there).  A check that lacks any of it is skipped
# (status 77), saying what it lacks, which it also leaves in
# build-ci/missing/NAME for .ci/run to gather into one command.  Where
# dpkg-checkbuilddeps is missing too, a build-dep counts as missing.
lacking=()
if [ "${U16_CI_ROOT:-}" = TRUE ] && [ "$(id -u)" != 0 ]; then lacking+=(root); fi
foreign=$(dpkg --print-foreign-architectures)
for need in ${U16_CI_NEEDS:-}; do
  package=${need%\?}
  arch=${package#*:}
  if [ "$arch" != "$package" ] && [ "$arch" != "$native_arch" ] && ! grep -Fx "$arch" <<<"$foreign" >/dev/null; then
    lacking+=("arch:$arch")
  fi
  case $need in
    unshare)
      [ "$(id -u)" = 0 ] || { command -v newuidmap >/dev/null && grep "^$(id -un):" /etc/subuid >/dev/null &&
        grep "^$(id -un):" /etc/subgid >/dev/null; } || lacking+=(unshare) ;;
    build-dep)
      dpkg-checkbuilddeps >/dev/null 2>&1 || lacking+=(build-dep) ;;
    build-dep:*)
      dpkg-checkbuilddeps -a "${need#build-dep:}" -P cross,nocheck >/dev/null 2>&1 || lacking+=("$need") ;;
    *\?)
      candidate=$(apt-cache policy "$package" 2>/dev/null | sed -n 's/^ *Candidate: //p')
      installed "$package" || [ -z "$candidate" ] || [ "$candidate" = "(none)" ] || lacking+=("package:$package") ;;
    *) installed "$package" || lacking+=("package:$package") ;;
  esac
done
if [ ${#lacking[@]} -gt 0 ]; then
  mkdir -p "$(dirname "$work")/missing"
  printf '%s\n' "${lacking[@]}" | sort -u >"$(dirname "$work")/missing/${U16_CI_CHECK:-unknown}"
  echo "SKIP: this check needs what is missing here: $(sort -u <(printf '%s\n' "${lacking[@]}") | sed 's/^package://' | tr '\n' ' ')"
  exit 77
fi
