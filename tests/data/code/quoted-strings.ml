(* code 5 comment 1 blank 0 *)
let expected = {|
(let (*match*/88 = 3)
  (catch 1))
|}
let x = 1
