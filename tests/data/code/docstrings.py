# code 12 comment 8 blank 6
"""The module's docstring.

It has a blank line, which counts as blank.
"""
import os


def f(x):
    '''A docstring in single triple quotes.'''
    text = """not a docstring:
    it is assigned"""
    return text


class C:
    r"""A raw docstring \d"""

    "a single-quoted docstring"
    call = print("""an argument,
    not a docstring""")
    y = """a template""".format(1)
    """two""";  # a docstring, then a comment
    z = ("""in brackets"""
         """still code""")
    s = "# not a comment"  # but this is
