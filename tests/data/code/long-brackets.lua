-- code 3 comment 4 blank 0
--[[ a long
comment ]] x = 1
--[==[ another ]] still
]==]
s = [[ -- not a comment
]]
