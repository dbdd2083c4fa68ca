// code 7 comment 3 blank 0
(*$mode delphi*)
program Q;
(* a comment *)
(*$IFDEF DEBUG*)
  (* another comment *)
(*$ENDIF*)
begin
  (*$R+*) WriteLn('x');
end.
