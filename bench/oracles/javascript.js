// Comment spans of JavaScript files by acorn (its path in $ACORN): parsed as a module, else as a
// script, so that a regular expression is told from a division. Reads paths on standard input,
// one a line; prints per file "OK TAB path TAB spans" (byte ranges start-end, comma separated)
// or "ERR TAB path TAB reason". With QUARVEL_OPEN_COMMENTS set, a file that acorn stops at an
// unterminated comment or template literal gives "OPEN TAB path TAB spans", that comment or
// template running to the end, as a compiler reads it; one that acorn's parser rejects for another
// reason and its tokenizer alone reads to the end gives "LEXED TAB path TAB spans".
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

// The comments by acorn's tokenizer alone: a stray /* that a later */ closes is read so, whatever
// the syntax after it.
function lexComments(text) {
  const comments = [];
  try {
    const onComment = (block, value, start, end) => comments.push([start, end]);
    for (const token of acorn.tokenizer(text, {ecmaVersion: 'latest', allowHashBang: true, onComment})) void token;
  } catch (error) {
    error.comments = comments;
    throw error;
  }
  return comments;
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
  let comments, status = 'OK';
  try {
    comments = parseComments(text);
  } catch (error) {
    if (!process.env.QUARVEL_OPEN_COMMENTS) throw error;
    let stop = error;
    if (!runsOn(error)) {
      try {
        comments = lexComments(text);
        status = 'LEXED';
      } catch (lexError) {
        if (!runsOn(lexError)) throw error;
        stop = lexError;
      }
    }
    if (status !== 'LEXED') {
      const openComment = String(stop.message).startsWith('Unterminated comment');
      comments = openComment ? stop.comments.concat([[stop.pos, text.length]]) : stop.comments;
      status = 'OPEN';
    }
  }
  const spans = comments.map(([start, end]) => {
    const [first, last] = [toByte(start), toByte(end)];
    if (bytes.subarray(first, last).toString(wide ? 'utf8' : 'latin1') !== text.slice(start, end)) {
      throw new Error(`the comment at ${start} is not at bytes ${first}-${last}`);
    }
    return `${first}-${last}`;
  });
  return {status, spans};
}

const out = [];
for (const path of fs.readFileSync(0, 'utf8').split('\n').filter(Boolean)) {
  try {
    const {status, spans} = commentSpans(fs.readFileSync(path));
    out.push(`${status}\t${path}\t${spans.join(',')}`);
  } catch (error) {
    out.push(`ERR\t${path}\t${String(error.message).split('\n')[0]}`);
  }
}
process.stdout.write(out.map((line) => line + '\n').join(''));
