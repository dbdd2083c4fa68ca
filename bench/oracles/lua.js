// Comment spans of Lua files by luaparse (its path in $LUAPARSE), as Lua 5.3 reads them: the
// file's bytes are its characters, so a comment's range is its bytes. A file luaparse rejects is
// rejected. Reads paths on standard input, one a line; prints per file "OK TAB path TAB spans"
// (byte ranges start-end, comma separated) or "ERR TAB path TAB reason".
'use strict';
const luaparse = require(process.env.LUAPARSE);
const {run} = require('./spans');

run((bytes) => {
  // A #! first line is no Lua; lua(1) skips it, and the driver counts it.
  const text = bytes.toString('latin1').replace(/^#[^\n]*/, (line) => ' '.repeat(line.length));
  const chunk = luaparse.parse(text, {comments: true, ranges: true, luaVersion: '5.3', encodingMode: 'pseudo-latin1'});
  return chunk.comments.map((comment) => `${comment.range[0]}-${comment.range[1]}`);
});
