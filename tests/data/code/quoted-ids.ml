(* code 5 comment 4 blank 0 *)
let a = {|(* no comment |}
let b = {sql|select "x" from t
  where y = '(*' |sql}
(* a comment *)
let c = {|it's|} (* after code *)
let d = {id| |} is text |id}
(* in a comment too: {|*)|} and {x| *) |x} end nothing *)
(* {| a quoted string its line does not close is text *)
