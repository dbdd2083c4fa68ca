// code 10 comment 2 blank 1
class Paths {
  string dir = @"C:\temp\";  // a backslash ends nothing in a verbatim string
  string quoted = @"say ""/*"" here";
  string lines = @"first
// second, still in the string
";
  string hole = $"{name} // text {{ /* text */";
  string nested = $"{(flag ? "a" : "b")} /* text */";
  string both = $@"{dir}\ // text";
  /* a comment */

}
