-- code 2 comment 2 blank 0
{- outer {- inner -} still comment -}
x = '"' -- comment
y' = "{-" ++ z'
