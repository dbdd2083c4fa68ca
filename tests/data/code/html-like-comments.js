// code 4 comment 4 blank 0
<!-- hid the script from browsers that had none
var a = 1; <!-- after code: the line is code
--> a close as the line's first text is a comment
  --> indented, the same
var b = a-->0;
var c = "<!-- no comment -->";
var d = 2; // -->
