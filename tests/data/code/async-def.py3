# code 7 comment 3 blank 0
def f(a, (b:
    pass
async def g():
    """A docstring: async def closes the brackets left open, as def does."""
    pass
x = (1,
async  def h():
    """White space between the words, the same."""
    return 1
