// code 9 comment 2 blank 1
#include <string>
const char* a = R"(/* not a comment )";
const char* b = R"sql(
// inside a raw string
)" still raw
)sql";
auto c = u8R"x(" // )x"; // code with a comment
long n = 1'000'000; // digit separators open no character
/* a comment */

int f() { return 0; }
