/* code 8 comment 7 blank 1 */
#include <linux/linkage.h>
# define SAVED 4
#ifdef CONFIG_ARM
# a comment line, not a directive: its /* opens nothing
	mov	r0, #1		@ ARM: # is an immediate, @ a comment
	@ a comment line of ARM
#endif
| a comment line of m68k
	! a comment line of SuperH and SPARC
	movel	%d0,%d1		| m68k
	; a comment line
	// a comment line
	.ascii "# no comment"

ENTRY(f)
