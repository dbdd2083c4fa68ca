# code 3 comment 2 blank 0
puts "a quote never closed
still in it
# a comment line ends it
puts 'done'
