// The one lossless pair between byte strings (names, paths) and the UTF-8 text GTK shows.
#pragma once

#include <cstddef>
#include <string>

// Valid UTF-8 passes through unchanged. The control codes 0 to 31 and 127 show as characters that
// look like the game's glyphs for them (box-drawing pieces, blocks, arrows), all in DejaVu Sans.
// Every byte that is not part of valid UTF-8 becomes U+10FF00 + byte, as do the bytes of one of
// those characters, or of a character from U+10FF00 up, that stands in the name itself. The
// result is valid UTF-8 without a zero byte, which an entry can hold, and maps back to exactly the
// same bytes.
std::string BytesToDisplay(const std::string& bytes);

// Reverses BytesToDisplay: the control codes' characters and U+10FF00 + byte give back their
// byte, everything else its UTF-8; so one of those characters typed or pasted into the entry
// becomes its control code.
// Text that is not valid UTF-8 (GTK never hands us such) is kept byte for byte.
std::string DisplayToBytes(const std::string& text);

// Positions: GTK counts characters of the display text, names count bytes. The byte offset in
// bytes where display character number chars starts (the end when past it), and the display
// character index at which byte offset offset falls (an offset inside a character counts it).
std::size_t ByteOffsetOfChar(const std::string& bytes, std::size_t chars);
std::size_t CharIndexOfByte(const std::string& bytes, std::size_t offset);
