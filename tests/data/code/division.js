// code 1 comment 3 blank 0
var r = x / 2; /* a
b
c */
