// Comment spans by a tree-sitter grammar: the named nodes whose type is a comment's (comment,
// line_comment, block_comment, multiline_comment). Run as `node tree-sitter.js GRAMMAR`, with
// web-tree-sitter in $WEB_TREE_SITTER and the grammars' .wasm files in $TREE_SITTER_WASMS.
// A Vue file's <script> and <style> are parsed again in their own grammar (javascript, typescript
// or tsx by lang; css), as a single-file component's compiler reads them. A file whose tree holds
// an error or a missing node is rejected: the grammar did not read it. Reads paths on standard
// input, one a line; prints per file "OK TAB path TAB spans" (byte ranges start-end, comma
// separated) or "ERR TAB path TAB reason".
'use strict';
const {fileText, byteSpans, run} = require('./spans');
const path = require('path');
const Parser = require(process.env.WEB_TREE_SITTER);

const COMMENT = /^(line_|block_|multiline_)?comment$/;
const SCRIPT_GRAMMAR = {ts: 'typescript', tsx: 'tsx', jsx: 'javascript', js: 'javascript', '': 'javascript'};

async function loadGrammars(names) {
  await Parser.init();
  const grammars = {};
  for (const name of names) {
    grammars[name] = await Parser.Language.load(path.join(process.env.TREE_SITTER_WASMS, `tree-sitter-${name}.wasm`));
  }
  return grammars;
}

function parse(grammars, name, text) {
  const parser = new Parser();
  parser.setLanguage(grammars[name]);
  const tree = parser.parse(text);
  parser.delete();
  if (tree.rootNode.hasError()) {
    const bad = firstError(tree.rootNode);
    tree.delete();
    throw new Error(`${name} reads an error at line ${bad.startPosition.row + 1}`);
  }
  return tree;
}

function firstError(node) {
  if (node.type === 'ERROR' || node.isMissing()) return node;
  for (const child of node.children) {
    if (child.hasError()) return firstError(child);
  }
  return node;
}

// Each comment node's [start, end) in UTF-16 units of the text; a Vue block's in its own grammar.
function comments(grammars, name, text) {
  const spans = [];
  const tree = parse(grammars, name, text);
  const visit = (node) => {
    if (COMMENT.test(node.type)) {
      spans.push([node.startIndex, node.endIndex]);
      return;
    }
    if (name === 'vue' && (node.type === 'script_element' || node.type === 'style_element')) {
      spans.push(...embedded(grammars, node));
      return;
    }
    for (let i = 0; i < node.namedChildCount; i++) visit(node.namedChild(i));
  };
  visit(tree.rootNode);
  tree.delete();
  return spans;
}

function embedded(grammars, element) {
  const body = element.namedChildren.find((child) => child.type === 'raw_text');
  if (!body) return [];
  const lang = attribute(element, 'lang');
  const name = element.type === 'style_element' ? (lang === '' || lang === 'css' ? 'css' : null) : SCRIPT_GRAMMAR[lang];
  if (!name) throw new Error(`a <${element.type.split('_')[0]} lang="${lang}"> no grammar here reads`);
  return comments(grammars, name, body.text).map(([s, e]) => [body.startIndex + s, body.startIndex + e]);
}

function attribute(element, wanted) {
  const tag = element.namedChildren.find((child) => child.type === 'start_tag');
  for (const node of tag ? tag.namedChildren : []) {
    if (node.type !== 'attribute') continue;
    const key = node.namedChildren.find((c) => c.type === 'attribute_name');
    const value = node.namedChildren.find((c) => c.type === 'quoted_attribute_value' || c.type === 'attribute_value');
    if (key && key.text.toLowerCase() === wanted) return value ? value.text.replace(/^["']|["']$/g, '').toLowerCase() : '';
  }
  return '';
}

// The grammar's offsets count UTF-16 units.
function commentSpans(grammars, name, bytes) {
  const text = fileText(bytes);
  return byteSpans(bytes, text, comments(grammars, name, text).sort((a, b) => a[0] - b[0]));
}

async function main() {
  const name = process.argv[2];
  const grammars = await loadGrammars(name === 'vue' ? ['vue', 'javascript', 'typescript', 'tsx', 'css'] : [name]);
  run((bytes) => commentSpans(grammars, name, bytes));
}

main().catch((error) => {
  process.stderr.write(`${error.stack}\n`);
  process.exit(1);
});
