// The bytes that a text-mode reader gives a meaning of their own, for the line counter and the
// line classifier alike.
#pragma once

namespace text_bytes {

const unsigned char NUL = 0x00;  // a line that begins with one ends the file's count
const unsigned char LF = 0x0A;
const unsigned char CR = 0x0D;     // before an LF, one line end with it; alone, a character
const unsigned char CTRL_Z = 0x1A;  // ends the data at the first one

}  // namespace text_bytes
