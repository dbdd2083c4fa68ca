# code 3 comment 2 blank 0
echo "a quote never closed
still in it
# a comment line ends it
echo done
