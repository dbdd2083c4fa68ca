# code 2 comment 2 blank 0
# AutoLoader's split-out function
sub f { return "#"; }
1;
