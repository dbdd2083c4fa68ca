// code 4 comment 2 blank 0
const re = /["']/g;
// comment 1
const d = a / b; const s = "/";
const t = `${x} "` + 'it\'s';
x = y.split(/\//);
