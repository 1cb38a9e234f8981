# SPDX-FileCopyrightText: 2026 the u16 developers
# SPDX-License-Identifier: MIT

# The minimal Debian systems that the release target makes its downloads
# in, and the architectures each makes: one line per system,
#   set(u16_release_system_CODENAME ARCHITECTURE...)
# read by line (cmake/release.cmake, cmake/release-system.cmake and CI), so
# keep to that form.  Every architecture listed must build with musl in its
# system, or the release fails; one that is not listed has no download.
#
# Each system is amd64, the architecture of the machines that make
# releases, with the others as foreign architectures: their cross
# compilers and musl come from the same Debian release.
set(u16_release_architecture amd64)

# Debian 13 (trixie), the stable release: all but the MIPS pair, which it
# does not build.  Of the two, only Debian 13 has musl for riscv64.
set(u16_release_system_trixie amd64 arm64 armel armhf i386 ppc64el riscv64 s390x)
# Debian 12 (bookworm), oldstable: the newest Debian release with mipsel
# and mips64el.
set(u16_release_system_bookworm mips64el mipsel)
