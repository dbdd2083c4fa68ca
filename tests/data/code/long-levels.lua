-- code 3 comment 5 blank 0
--[========================================[
A banner comment of level 40: ]] and ]=] do not end it,
nor does a -- line.
]========================================]
local s = [========================================[ a string, -- no comment
]========================================]
x = 1
