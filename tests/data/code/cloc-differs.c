// code 7 comment 3 blank 2
/* Where cloc counts otherwise (code 6 comment 5 blank 1): it takes the comment markers in the
 * strings below for a comment, and the blank line that ends the macro for code. */
static const char *pattern = "/proc/bus/pci/*";
static int matches(const char *path) { return path[0] == '/'; }
static const char *end = "*/";
int after;

#define TWICE(x) \
	((x) * 2) \

int last;
