# SPDX-FileCopyrightText: 2026 the u16 developers
# SPDX-License-Identifier: MIT

# 32-bit Arm, soft float (Debian armel): long is 32 bits, char is unsigned.
set(u16_arch armel)
set(u16_triplet arm-linux-gnueabi)
set(u16_qemu qemu-arm)
# Debian's baseline: ARMv5TE, as the ARM926EJ-S is; and ARMv6, the ARM1176
# of the Raspberry Pi Zero and 1, which armhf's ARMv7 leaves out.
set(u16_cpu "arm926;arm1176")
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
