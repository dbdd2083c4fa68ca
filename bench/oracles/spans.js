// What the JavaScript oracles share: a file's text as its parser reads it, and each comment's
// place in that text turned into byte ranges of the file. A file that is not UTF-8 is read as
// Latin-1, a byte a character, as javascript.js reads it.
'use strict';
const fs = require('fs');

function fileText(bytes) {
  try {
    return new TextDecoder('utf-8', {fatal: true, ignoreBOM: true}).decode(bytes);
  } catch (notUtf8) {
    return bytes.toString('latin1');
  }
}

// spans: [start, end) in UTF-16 units of text, or in code points when byCodePoint; sorted, apart.
function byteSpans(bytes, text, spans, byCodePoint = false) {
  const wide = text.length !== bytes.length;
  const units = byCodePoint ? [...text] : null;
  let character = 0, byte = 0, unit = 0;
  const toUnit = (at) => {
    if (!byCodePoint) return at;
    for (; character < at; character++) unit += units[character].length;
    return unit;
  };
  let from = 0;
  const toByte = (at) => {
    if (!wide) return at;
    byte += Buffer.byteLength(text.slice(from, at));
    from = at;
    return byte;
  };
  return spans.map(([start, end]) => {
    const [s, e] = [toUnit(start), toUnit(end)];
    const [first, last] = [toByte(s), toByte(e)];
    if (bytes.subarray(first, last).toString(wide ? 'utf8' : 'latin1') !== text.slice(s, e)) {
      throw new Error(`the comment at ${start} is not at bytes ${first}-${last}`);
    }
    return `${first}-${last}`;
  });
}

// Prints "OK TAB path TAB spans" or "ERR TAB path TAB reason" for each path read on standard input.
function run(spansOf) {
  const out = [];
  for (const path of fs.readFileSync(0, 'utf8').split('\n').filter(Boolean)) {
    try {
      out.push(`OK\t${path}\t${spansOf(fs.readFileSync(path)).join(',')}`);
    } catch (error) {
      out.push(`ERR\t${path}\t${String(error.message).split('\n')[0]}`);
    }
  }
  process.stdout.write(out.map((line) => line + '\n').join(''));
}

module.exports = {fileText, byteSpans, run};
