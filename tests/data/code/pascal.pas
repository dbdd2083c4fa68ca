// code 1 comment 4 blank 0
{ a comment }
(* another
   one *)
s := 'it''s { not a comment }';
