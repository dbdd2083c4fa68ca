// code 8 comment 3 blank 2
// Where cloc counts otherwise (code 5 comment 6 blank 2): it goes on with a // comment that
// ends in a backslash, which Go does not, and takes the "/*" in a string for a comment.
package p

const (
	exit = 1 // { void sys_exit(int rval); } exit \
	fork = 2
)

var accept = "text/html,*/*;q=0.8"
var wild = "/*"
var end = 1 // */
