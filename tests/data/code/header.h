/* code 6 comment 4 blank 2 */
#ifndef HEADER_H
#define HEADER_H

#define STR "/* not a comment */" \
	"continued"  /* a comment after code */

/*
 * Multi-line
 */
static inline int twice(int x) { return x * 2; }  // code
#endif
