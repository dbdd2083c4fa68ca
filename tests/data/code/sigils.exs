# code 7 comment 3 blank 0
a = ~s["""]
# a comment
b = ~S(a "quote)
c = ?"
# another comment
d = ~r/"[a-z]+/i
e = ~s"""
# text of the sigil
"""
