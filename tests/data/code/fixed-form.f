C code 2 comment 3 blank 0
* a comment
      X = 'it''s ! not a comment'
c another
      Y = 1 ! trailing
