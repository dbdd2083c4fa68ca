// code 6 comment 2 blank 1
// Where cloc counts otherwise (code 4 comment 4 blank 1): it takes the "/*" and "*/" in strings for a comment.
function stripComments(str) {
  var start = str.indexOf("/*");
  var kept = str.slice(0, start);

  var end = str.indexOf("*/", start + 2);
  return kept + str.slice(end + 2);
}
