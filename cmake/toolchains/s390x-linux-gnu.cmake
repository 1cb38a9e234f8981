# SPDX-FileCopyrightText: 2026 the u16 developers
# SPDX-License-Identifier: MIT

# IBM Z (Debian s390x): big-endian, char is unsigned.
set(u16_arch s390x)
set(u16_triplet s390x-linux-gnu)
set(u16_qemu qemu-s390x)
# Debian's baseline: the z196.  The emulator lacks some of its facilities
# (decimal floating point, some cryptography and system ones), which are
# turned off so that the model runs at all; a program that needed them would
# stop there too.
set(u16_cpu "z196-base,klmd-sha-1=off,kimd-sha-1=off,km-tdea-192=off,km-tdea-128=off,km-dea=off,kmc-tdea-192=off,kmc-tdea-128=off,kmc-dea=off,kmac-tdea-192=off,kmac-tdea-128=off,kmac-dea=off,dateh2=off,cmpsceh=off,pfpo=off,dfphp=off,dfp=off,emon=off,parseh=off,hfpue=off,hfpm=off,nonqks=off,csske=off,asnlxr=off,tods=off")
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
