// Comment spans by a tree-sitter grammar: the named nodes whose type is a comment's (comment,
// line_comment, block_comment, multiline_comment). Run as `node tree-sitter.js GRAMMAR.wasm`,
// with web-tree-sitter in $WEB_TREE_SITTER. A file whose tree holds an error or a missing node is rejected: the grammar did not read it.
// Reads paths on standard input, one a line; prints per file "OK TAB path TAB spans" (byte
// ranges start-end, comma separated) or "ERR TAB path TAB reason".
'use strict';
const {fileText, byteSpans, run} = require('./spans');
const path = require('path');
const Parser = require(process.env.WEB_TREE_SITTER);

const COMMENT = /^(line_|block_|multiline_)?comment$/;

async function loadGrammar(wasm) {
  await Parser.init();
  return Parser.Language.load(wasm);
}

function parse(grammar, name, text) {
  const parser = new Parser();
  parser.setLanguage(grammar);
  const tree = parser.parse(text);
  parser.delete();
  if (tree.rootNode.hasError) {
    const bad = firstError(tree.rootNode);
    tree.delete();
    throw new Error(`${name} reads an error at line ${bad.startPosition.row + 1}`);
  }
  return tree;
}

function firstError(node) {
  if (node.type === 'ERROR' || node.isMissing) return node;
  for (const child of node.children) {
    if (child.hasError) return firstError(child);
  }
  return node;
}

// Each comment node's [start, end) in UTF-16 units of the text.
function comments(grammar, name, text) {
  const spans = [];
  const tree = parse(grammar, name, text);
  const visit = (node) => {
    if (COMMENT.test(node.type)) {
      spans.push([node.startIndex, node.endIndex]);
      return;
    }
    for (let i = 0; i < node.namedChildCount; i++) visit(node.namedChild(i));
  };
  visit(tree.rootNode);
  tree.delete();
  return spans;
}

// The grammar's offsets count UTF-16 units.
function commentSpans(grammar, name, bytes) {
  const text = fileText(bytes);
  return byteSpans(bytes, text, comments(grammar, name, text));
}

async function main() {
  const wasm = process.argv[2];
  const name = path.basename(wasm, '.wasm');
  const grammar = await loadGrammar(wasm);
  run((bytes) => commentSpans(grammar, name, bytes));
}

main().catch((error) => {
  process.stderr.write(`${error.stack}\n`);
  process.exit(1);
});
