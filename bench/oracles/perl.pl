# Comment spans of Perl files by PPI: comments and POD, also POD after __END__ and __DATA__ (the
# data itself is code). Reads paths on standard input, one a line; prints per file
# "OK TAB path TAB spans" (byte ranges start-end, comma separated) or "ERR TAB path TAB reason".
use strict;
use warnings;
use PPI;

# PPI's tokens hold the source in order, but for here-document bodies, which follow the end of
# the line of their operator; so offsets are summed here, stepping over each body to its
# terminator line. (PPI's own locations go wrong after __END__.)
sub skip_heredoc {
    my ($src, $at, $heredoc) = @_;
    die "here-document without its terminator\n" unless defined $heredoc->{_terminator_line};
    my $indent = $heredoc->{_indented} ? '[ \t]*' : '';
    while (1) {
        my $end = index $src, "\n", $at;
        my $line = $end < 0 ? substr($src, $at) : substr($src, $at, $end - $at);
        return $end < 0 ? length $src : $end + 1 if $line =~ /^$indent\Q$heredoc->{_terminator}\E$/;
        die "here-document's end not found\n" if $end < 0;
        $at = $end + 1;
    }
}

# PPI reads CR LF as LF: its offsets are turned back into the file's.
sub file_offsets {
    my ($raw, @spans) = @_;
    my ($lf, @cr) = (0);
    while ($raw =~ /\r\n/g) { push @cr, pos($raw) - 2 - $lf++ }
    my $n = 0;    # the spans come in order
    my $before = sub { $n++ while $n < @cr && $cr[$n] < $_[0]; $_[0] + $n };
    return map { my ($s, $e) = split /-/; $before->($s) . '-' . $before->($e) } @spans;
}

# After __DATA__ PPI keeps everything as one data token, POD too (after __END__ it splits the
# POD out itself); POD there is found as PPI finds it after __END__: from a line that starts
# with = and a letter to the line that starts with =cut.
sub pod_in_data {
    my ($text) = @_;
    my @pods;
    while ($text =~ /^=[a-zA-Z].*?(?:^=cut\b[^\n]*(?:\n|\z)|\z)/msg) {
        push @pods, [$-[0], $+[0]];
    }
    return @pods;
}

sub comment_spans {
    my ($src) = @_;
    my $document = PPI::Document->new(\$src) or die PPI::Document->errstr . "\n";
    my ($at, @pending, @spans) = (0);
    for my $token ($document->tokens) {
        my $text = $token->content;
        die "token at $at is not in the source\n" if substr($src, $at, length $text) ne $text;
        push @spans, $at . '-' . ($at + length $text)
            if $token->isa('PPI::Token::Comment') || $token->isa('PPI::Token::Pod');
        push @spans, map { ($at + $_->[0]) . '-' . ($at + $_->[1]) } pod_in_data($text)
            if $token->isa('PPI::Token::Data');
        $at += length $text;
        push @pending, $token if $token->isa('PPI::Token::HereDoc');
        if (@pending && $text =~ /\n\z/) {
            $at = skip_heredoc($src, $at, shift @pending) while @pending;
        }
    }
    die "the tokens end at $at, the source at " . length($src) . "\n" if $at != length $src;
    return @spans;
}

while (my $path = <STDIN>) {
    chomp $path;
    my $spans = eval {
        open my $in, '<:raw', $path or die "$!\n";
        my $raw = do { local $/; <$in> };
        join ',', file_offsets($raw, comment_spans($raw =~ s/\r\n/\n/gr));
    };
    if (defined $spans) { print "OK\t$path\t$spans\n" }
    else { (my $reason = $@) =~ s/\n.*//s; print "ERR\t$path\t$reason\n" }
}
