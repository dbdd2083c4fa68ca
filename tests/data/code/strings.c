// code 9 comment 5 blank 2
#include <stdio.h>

/* A block comment
 * with a "quote" that opens nothing
 */
static const char *s1 = "/* not a comment */";
static const char *s2 = "// nor this";
static const char q = '"'; /* a char holds the quote */
static const char e = '\''; // and an escaped one
static const char *s3 = "escaped \" /* still a string */";
static const char *s4 = "continued \
// inside the string";

int main(void) { return s1[0] + q; }
/* a closing comment */
