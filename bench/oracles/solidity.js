// Comment spans of Solidity files by @solidity-parser/parser (its path in $SOLIDITY_PARSER), the
// ANTLR grammar of the language: its tokens, of which comments are those that open with // or
// /*. A file the grammar does not parse is rejected. Reads paths on standard input, one a line;
// prints per file "OK TAB path TAB spans" (byte ranges start-end, comma separated) or
// "ERR TAB path TAB reason".
'use strict';
const parser = require(process.env.SOLIDITY_PARSER);
const {fileText, byteSpans, run} = require('./spans');

run((bytes) => {
  const text = fileText(bytes);
  parser.parse(text, {tolerant: false});
  // ANTLR counts code points; a string's token opens with its quote, so only comments start so.
  const spans = parser.tokenize(text, {range: true})
    .filter((token) => /^(\/\/|\/\*)/.test(token.value))
    .map((token) => token.range);
  return byteSpans(bytes, text, spans, true);
});
