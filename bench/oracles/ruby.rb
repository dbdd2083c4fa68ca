# Comment spans of Ruby files by Ripper: comments and =begin/=end blocks. Reads paths on standard
# input, one a line; prints per file "OK TAB path TAB spans" (byte ranges start-end, comma
# separated) or "ERR TAB path TAB reason". Text after __END__ is data, so code.
require 'ripper'

COMMENTS = %i[on_comment on_embdoc_beg on_embdoc on_embdoc_end].freeze

def line_starts(src)
  starts = [0]
  at = -1
  starts << at + 1 while (at = src.index("\n".b, at + 1))
  starts
end

def comment_spans(src)
  starts = line_starts(src.b)
  Ripper.lex(src, '-', 1, raise_errors: true).filter_map do |(line, column), event, text|
    next unless COMMENTS.include?(event)
    start = starts[line - 1] + column
    raise "#{event} at #{line}:#{column} is not in the source" unless src.byteslice(start, text.bytesize) == text
    "#{start}-#{start + text.bytesize}"
  end
end

$stdout.sync = false
$stdin.each_line(chomp: true) do |path|
  src = File.binread(path).force_encoding(Encoding::UTF_8)
  puts "OK\t#{path}\t#{comment_spans(src).join(',')}"
rescue SyntaxError, StandardError => e
  puts "ERR\t#{path}\t#{e.class}: #{e.message.lines.first&.chomp}"
end
