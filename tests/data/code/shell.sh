# code 8 comment 4 blank 1
echo it\'s
# comment 1
# comment 2
cat <<EOF
it's # not a comment
EOF
n=${#a} # comment 3
if [ "$x" = 'a' ]; then echo "multi
line"; fi

tr -d \" < in
# comment 4
