# code 9 comment 9 blank 4
my $x = ($s =~ /"/);
# comment 1
# comment 2
my @w = qw(don't it's);
my $t = s{a"}{b}g;
print <<"EOT";
it's # not a comment
EOT

=head1 NAME

pod text, not code

=cut

print $#a; # comment
__END__
data line
=pod
pod after the end
=cut
