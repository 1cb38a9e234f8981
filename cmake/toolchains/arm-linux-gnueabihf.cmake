# SPDX-FileCopyrightText: 2026 the u16 developers
# SPDX-License-Identifier: MIT

# 32-bit Arm, hard float (Debian armhf): long is 32 bits, char is unsigned.
set(u16_arch armhf)
set(u16_triplet arm-linux-gnueabihf)
set(u16_qemu qemu-arm)
# Debian's baseline: ARMv7-A with VFPv3-D16 and no NEON.  No model of the
# emulator is exactly that: a Cortex-A8 without NEON has the other sixteen
# VFP registers, a Cortex-R5F has only sixteen but is ARMv7-R; each is run.
set(u16_cpu "cortex-a8,neon=off;cortex-r5f")
set(CMAKE_SYSTEM_PROCESSOR armv7l)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
