// Comment spans of Vue single-file components by Vue's own compiler (@vue/compiler-dom, its path
// in $VUE_COMPILER_DOM, in the mode @vue/compiler-sfc reads a component in): the HTML comments of
// the file and of its <template>; each <script>'s comments by the typescript compiler, in the
// syntax its lang names; each <style>'s by postcss ($POSTCSS). A file the compiler reports an
// error in, or with a block in a language no parser here reads (pug, scss), is rejected. Reads
// paths on standard input, one a line; prints per file "OK TAB path TAB spans" (byte ranges
// start-end, comma separated) or "ERR TAB path TAB reason".
'use strict';
const dom = require(process.env.VUE_COMPILER_DOM);
const postcss = require(process.env.POSTCSS);
const {parseComments} = require('./typescript');
const {fileText, byteSpans, run} = require('./spans');

const {ELEMENT, COMMENT} = dom.NodeTypes;
const SCRIPT_KIND = {'': 'js', js: 'js', jsx: 'jsx', ts: 'ts', tsx: 'tsx'};

function lang(element) {
  const found = element.props.find((prop) => prop.type === dom.NodeTypes.ATTRIBUTE && prop.name === 'lang');
  return found && found.value ? found.value.content.toLowerCase() : '';
}

// Where the block's content starts and ends in the file, or null for an empty block.
function body(element) {
  if (element.children.length === 0) return null;
  return {start: element.children[0].loc.start.offset, end: element.children[element.children.length - 1].loc.end.offset};
}

function blockComments(element, text) {
  const inner = body(element);
  if (!inner) return [];
  const content = text.slice(inner.start, inner.end);
  const kind = lang(element);
  let spans;
  if (element.tag === 'script') {
    if (!(kind in SCRIPT_KIND)) throw new Error(`a <script lang="${kind}">`);
    spans = parseComments(content, SCRIPT_KIND[kind]);
  } else {
    if (kind !== '' && kind !== 'css') throw new Error(`a <style lang="${kind}">`);
    spans = [];
    postcss.parse(content).walkComments((comment) => {
      spans.push([comment.source.start.offset, comment.source.end.offset]);
    });
  }
  return spans.map(([s, e]) => [inner.start + s, inner.start + e]);
}

function comments(text) {
  const spans = [];
  const root = dom.parse(text, {parseMode: 'sfc', comments: true, onError: (error) => { throw error; }});
  const walk = (nodes, top) => {
    for (const node of nodes) {
      if (node.type === COMMENT) {
        spans.push([node.loc.start.offset, node.loc.end.offset]);
      } else if (node.type === ELEMENT && top && (node.tag === 'script' || node.tag === 'style')) {
        spans.push(...blockComments(node, text));
      } else if (node.type === ELEMENT && top && node.tag === 'template' && lang(node) !== '' && lang(node) !== 'html') {
        throw new Error(`a <template lang="${lang(node)}">`);
      } else if (node.type === ELEMENT && (!top || node.tag === 'template')) {
        walk(node.children, false);
      }
    }
  };
  walk(root.children, true);
  return spans.sort((a, b) => a[0] - b[0]);
}

// The compiler's offsets count UTF-16 units.
run((bytes) => {
  const text = fileText(bytes);
  return byteSpans(bytes, text, comments(text));
});
