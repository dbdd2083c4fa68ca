-- code 2 comment 2 blank 0
SELECT 'it''s -- not a comment' FROM t; -- c
/* block */
SELECT "a""b" FROM u;
