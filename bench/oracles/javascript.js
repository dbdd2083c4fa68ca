// Comment spans of JavaScript files by acorn (its path in $ACORN): parsed as a module, else as a
// script, so that a regular expression is told from a division. Reads paths on standard input,
// one a line; prints per file "OK TAB path TAB spans" (byte ranges start-end, comma separated)
// or "ERR TAB path TAB reason".
'use strict';
const fs = require('fs');
const acorn = require(process.env.ACORN);

function parseComments(text) {
  let lastError;
  for (const sourceType of ['module', 'script']) {
    const comments = [];
    try {
      acorn.parse(text, {
        ecmaVersion: 'latest', sourceType, allowHashBang: true, allowReturnOutsideFunction: sourceType === 'script',
        allowAwaitOutsideFunction: true, allowImportExportEverywhere: true,
        onComment: (block, value, start, end) => comments.push([start, end]),
      });
      return comments;
    } catch (error) {
      lastError = error;
    }
  }
  throw lastError;
}

// acorn's offsets count UTF-16 units; the spans count bytes. A file that is not UTF-8 is read
// as Latin-1, a byte a character.
function commentSpans(bytes) {
  let text;
  try {
    text = new TextDecoder('utf-8', {fatal: true, ignoreBOM: true}).decode(bytes);
  } catch (notUtf8) {
    text = bytes.toString('latin1');
  }
  const wide = text.length !== bytes.length;
  let character = 0, byte = 0;
  const toByte = (at) => {
    if (!wide) return at;
    byte += Buffer.byteLength(text.slice(character, at));
    character = at;
    return byte;
  };
  return parseComments(text).map(([start, end]) => {
    const [first, last] = [toByte(start), toByte(end)];
    if (bytes.subarray(first, last).toString(wide ? 'utf8' : 'latin1') !== text.slice(start, end)) {
      throw new Error(`the comment at ${start} is not at bytes ${first}-${last}`);
    }
    return `${first}-${last}`;
  });
}

const out = [];
for (const path of fs.readFileSync(0, 'utf8').split('\n').filter(Boolean)) {
  try {
    out.push(`OK\t${path}\t${commentSpans(fs.readFileSync(path)).join(',')}`);
  } catch (error) {
    out.push(`ERR\t${path}\t${String(error.message).split('\n')[0]}`);
  }
}
process.stdout.write(out.map((line) => line + '\n').join(''));
