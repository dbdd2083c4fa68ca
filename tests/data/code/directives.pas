// code 7 comment 3 blank 0
{$mode objfpc}{$H+}
program P;
{ a comment }
{$IFDEF DEBUG}
  (* another comment *)
{$ENDIF}
begin
  WriteLn('{ no comment }');
end.
