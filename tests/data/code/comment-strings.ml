(* code 2 comment 5 blank 0 *)
(* a string in a comment: "*)" ends nothing,
   nor does the character '"' here *)
let x = 1
(* "it's" is a string too *)
(* (* nested *) *)
let s = "(* no comment *)"
