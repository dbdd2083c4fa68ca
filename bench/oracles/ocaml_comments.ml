(* Comment spans of OCaml files by the OCaml compiler's own lexer (compiler-libs' Lexer): its
   COMMENT and DOCSTRING tokens, whose places are byte offsets. A file the lexer rejects (a
   comment or string left open, a character it does not know) is rejected. Reads paths on
   standard input, one a line; prints per file "OK TAB path TAB spans" (byte ranges start-end,
   comma separated) or "ERR TAB path TAB reason". *)

let read_file path =
  let channel = open_in_bin path in
  Fun.protect ~finally:(fun () -> close_in channel)
    (fun () -> really_input_string channel (in_channel_length channel))

let comment_spans text =
  let lexbuf = Lexing.from_string text in
  Lexer.init ();
  (* A #! line is skipped as ocaml(1) skips it; the driver counts that line. *)
  Lexer.skip_hash_bang lexbuf;
  let span (loc : Location.t) = (loc.loc_start.pos_cnum, loc.loc_end.pos_cnum) in
  let rec tokens spans =
    match Lexer.token_with_comments lexbuf with
    | Parser.EOF -> List.rev spans
    | Parser.COMMENT (_, loc) -> tokens (span loc :: spans)
    | Parser.DOCSTRING docstring -> tokens (span (Docstrings.docstring_loc docstring) :: spans)
    | _ -> tokens spans
  in
  tokens []

let () =
  try
    while true do
      let path = input_line stdin in
      match comment_spans (read_file path) with
      | spans ->
        let text = List.map (fun (s, e) -> Printf.sprintf "%d-%d" s e) spans in
        Printf.printf "OK\t%s\t%s\n" path (String.concat "," text)
      | exception Lexer.Error (error, loc) ->
        ignore error;
        Printf.printf "ERR\t%s\tthe lexer stops at line %d\n" path loc.loc_start.pos_lnum
    done
  with End_of_file -> ()
