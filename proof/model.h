/*
 * SPDX-FileCopyrightText: 2026 the u16 developers
 * SPDX-License-Identifier: MIT
 *
 * What u16 calls, as the proof sees it: Frama-C reads this in place of the
 * system's headers.  write and writev may return any result they can, and
 * leave ghost records of what reached standard output and what was offered
 * to standard error.  strlen and strerror keep the contracts of Frama-C's
 * own library.  Then the axioms that the proof takes on trust, each one of
 * C's own rules that WP's library leaves out.
 */

#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <sys/types.h>

/* write and writev read bytes: declaring their buffers so spares the
   proof a cast from void * that WP's memory model does not follow. */
struct iovec {
  char *iov_base;
  size_t iov_len;
};

/* Standard output: out1[0 .. out1_len - 1] is everything that reached it.
   Standard error: calls2
   calls wrote to it, and of the bytes the last one was given, said2 holds
   the first said2_len (all of them, or the first 64) and said2_end the
   last.  Nothing is written before main runs. */
/*@ ghost char out1[8]; */
/*@ ghost int out1_len; */
/*@ ghost int calls2; */
/*@ ghost char said2[64]; */
/*@ ghost int said2_len; */
/*@ ghost char said2_end; */

/*@ requires fd == 1 || fd == 2;
    requires \valid_read(buf + (0 .. count - 1));
    requires fd == 1 ==> 0 <= out1_len && out1_len + count <= 8;
    assigns \result, out1_len, out1[0 .. 7],
      calls2, said2[0 .. 63], said2_len, said2_end, errno;
    behavior standard_output:
      assumes fd == 1;
      ensures -1 <= \result <= count;
      ensures \result > 0 ==> out1_len == \old(out1_len) + \result;
      ensures \result <= 0 ==> out1_len == \old(out1_len);
      ensures \forall integer i; 0 <= i < \old(out1_len) ==> out1[i] == \old(out1[i]);
      ensures \forall integer i; \old(out1_len) <= i < \old(out1_len) + \result ==>
        out1[i] == buf[i - \old(out1_len)];
      ensures calls2 == \old(calls2);
    behavior standard_error:
      assumes fd == 2;
      ensures -1 <= \result <= count && calls2 == \old(calls2) + 1;
      ensures said2_len == (count < 64 ? count : 64);
      ensures \forall integer i; 0 <= i < said2_len ==> said2[i] == buf[i];
      ensures count > 0 ==> said2_end == buf[count - 1];
      ensures out1_len == \old(out1_len);
      ensures \forall integer i; 0 <= i < 8 ==> out1[i] == \old(out1[i]);
    complete behaviors;
    disjoint behaviors;
*/
extern ssize_t write(int fd, const char *buf, size_t count);

/*@ requires fd == 2 && iovcnt == 3 && \valid_read(iov + (0 .. 2));
    requires \valid_read(iov[0].iov_base + (0 .. iov[0].iov_len - 1));
    requires \valid_read(iov[1].iov_base + (0 .. iov[1].iov_len - 1));
    requires \valid_read(iov[2].iov_base + (0 .. iov[2].iov_len - 1));
    assigns \result, calls2, said2[0 .. 63], said2_len, said2_end, errno;
    ensures out1_len == \old(out1_len);
    ensures -1 <= \result <= iov[0].iov_len + iov[1].iov_len + iov[2].iov_len;
    ensures calls2 == \old(calls2) + 1;
    ensures \let n = iov[0].iov_len + iov[1].iov_len + iov[2].iov_len;
      said2_len == (n < 64 ? n : 64);
    ensures \forall integer i; 0 <= i < said2_len && i < iov[0].iov_len ==>
      said2[i] == iov[0].iov_base[i];
    ensures \forall integer i; iov[0].iov_len <= i < iov[0].iov_len + iov[1].iov_len &&
        i < said2_len ==> said2[i] == iov[1].iov_base[i - iov[0].iov_len];
    ensures \forall integer i; iov[0].iov_len + iov[1].iov_len <= i &&
        i < iov[0].iov_len + iov[1].iov_len + iov[2].iov_len && i < said2_len ==>
      said2[i] == iov[2].iov_base[i - iov[0].iov_len - iov[1].iov_len];
    ensures iov[2].iov_len > 0 ==> said2_end == iov[2].iov_base[iov[2].iov_len - 1];
*/
extern ssize_t writev(int fd, const struct iovec *iov, int iovcnt);

/*@ axiomatic Conversions {
      // C11 6.3.1.3p2: a value that an unsigned type cannot represent is
      // converted by adding or subtracting one more than its greatest
      // value.  WP's library leaves these conversions abstract but for
      // values already in range.
      axiom to_uint64_negative: \forall integer x;
        -18446744073709551616 <= x < 0 ==> (uint64_t)x == x + 18446744073709551616;
      axiom to_uint16_modulo: \forall integer x;
        0 <= x ==> (uint16_t)x == x % 65536;
    }
*/
