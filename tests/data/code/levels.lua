-- code 4 comment 5 blank 0
--[===[ a comment of level 3
]] and ]=] do not end it
]===]
local s = [====[ a string of level 4
-- text, no comment ]====]
--[==[ level 2 ]==] x = 1
-- a line comment [[ opens nothing
y = 2
