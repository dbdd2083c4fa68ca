# code 10 comment 8 blank 1
x = %r|"| =~ s
# comment 1
# comment 2
s = ?"
# comment 3
t = <<~TXT
  it's
  # not a comment
TXT
# comment 4
=begin
a block of comment

=end
h = "a #{m["k"]} b" # comment
w = %w(don't (nested) it's)
__END__
# data, not a comment
