// Comment spans of TSX (and TypeScript) files by the typescript compiler (its path in $TYPESCRIPT):
// the file is parsed as TSX, then every token of the tree is visited, as the language service
// does, and the comments of the trivia before it are taken. JSX text is a token of its own, with
// no trivia: a `//` in it is text of the page. A file with a syntax error is rejected. Run as
// `node typescript.js tsx` (or ts, js, jsx); vue.js reads a <script> through parseComments.
// Reads paths on standard input, one a line; prints per file "OK TAB path TAB spans" (byte ranges
// start-end, comma separated) or "ERR TAB path TAB reason".
'use strict';
const {fileText, byteSpans, run} = require('./spans');
const ts = require(process.env.TYPESCRIPT);

const KIND = {tsx: ts.ScriptKind.TSX, ts: ts.ScriptKind.TS, jsx: ts.ScriptKind.JSX, js: ts.ScriptKind.JS};

function isJSDoc(node) {
  return node.kind >= ts.SyntaxKind.FirstJSDocNode && node.kind <= ts.SyntaxKind.LastJSDocNode;
}

function parseComments(text, kind) {
  const file = ts.createSourceFile('file.' + kind, text, ts.ScriptTarget.Latest, true, KIND[kind]);
  if (file.parseDiagnostics.length) {
    const first = file.parseDiagnostics[0];
    const line = file.getLineAndCharacterOfPosition(first.start).line + 1;
    throw new Error(`line ${line}: ${ts.flattenDiagnosticMessageText(first.messageText, ' ')}`);
  }
  const comments = new Map();
  const visit = (node) => {
    if (isJSDoc(node)) return;
    const children = node.getChildren(file);
    if (children.length === 0 && node.kind !== ts.SyntaxKind.JsxText) {
      const at = node.getFullStart();
      // Trailing: those on the line of the token before; leading: those after its line's end.
      for (const range of [...ts.getTrailingCommentRanges(text, at) || [], ...ts.getLeadingCommentRanges(text, at) || []]) {
        comments.set(range.pos, range.end);
      }
    }
    children.forEach(visit);
  };
  visit(file);
  return [...comments].sort((a, b) => a[0] - b[0]);
}

// The compiler's offsets count UTF-16 units.
function commentSpans(bytes, kind) {
  const text = fileText(bytes);
  return byteSpans(bytes, text, parseComments(text, kind));
}

if (require.main === module) {
  const kind = process.argv[2];
  run((bytes) => commentSpans(bytes, kind));
}

module.exports = {parseComments};
