// Comment spans of JavaScript files by acorn (its path in $ACORN): parsed as a module, else as a
// script, so that a regular expression is told from a division. Reads paths on standard input,
// one a line; prints per file "OK TAB path TAB spans" (byte ranges start-end, comma separated)
// or "ERR TAB path TAB reason". With QUARVEL_OPEN_COMMENTS set, a file that acorn stops at an
// unterminated comment or template literal gives "OPEN TAB path TAB spans", that comment or
// template running to the end, as a compiler reads it.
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
      error.comments = comments;
      lastError = lastError && runsOn(lastError) ? lastError : error;
    }
  }
  throw lastError;
}

const runsOn = (error) => /^Unterminated (comment|template)/.test(String(error.message));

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
  let comments, open = false;
  try {
    comments = parseComments(text);
  } catch (error) {
    if (!process.env.QUARVEL_OPEN_COMMENTS || !runsOn(error)) throw error;
    const openComment = String(error.message).startsWith('Unterminated comment');
    comments = openComment ? error.comments.concat([[error.pos, text.length]]) : error.comments;
    open = true;
  }
  const spans = comments.map(([start, end]) => {
    const [first, last] = [toByte(start), toByte(end)];
    if (bytes.subarray(first, last).toString(wide ? 'utf8' : 'latin1') !== text.slice(start, end)) {
      throw new Error(`the comment at ${start} is not at bytes ${first}-${last}`);
    }
    return `${first}-${last}`;
  });
  return {open, spans};
}

const out = [];
for (const path of fs.readFileSync(0, 'utf8').split('\n').filter(Boolean)) {
  try {
    const {open, spans} = commentSpans(fs.readFileSync(path));
    out.push(`${open ? 'OPEN' : 'OK'}\t${path}\t${spans.join(',')}`);
  } catch (error) {
    out.push(`ERR\t${path}\t${String(error.message).split('\n')[0]}`);
  }
}
process.stdout.write(out.map((line) => line + '\n').join(''));
