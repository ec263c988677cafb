// The one lossless pair between byte strings (names, paths) and the UTF-8 text GTK shows.
#pragma once

#include <cstddef>
#include <string>

// Valid UTF-8 passes through unchanged. Every other byte, the zero byte, the control codes 1 to 31
// and 127, and the bytes of any character in the escape range (U+10FF00 to U+10FFFF) become the
// escape character U+10FF00 + byte, so the result is valid UTF-8 that an entry can hold and that
// maps back to exactly the same bytes.
std::string BytesToDisplay(const std::string& bytes);

// Reverses BytesToDisplay: escape characters give back their byte, everything else its UTF-8.
// Text that is not valid UTF-8 (GTK never hands us such) is kept byte for byte.
std::string DisplayToBytes(const std::string& text);

// Positions: GTK counts characters of the display text, names count bytes. The byte offset in
// bytes where display character number chars starts (the end when past it), and the display
// character index at which byte offset offset falls (an offset inside a character counts it).
std::size_t ByteOffsetOfChar(const std::string& bytes, std::size_t chars);
std::size_t CharIndexOfByte(const std::string& bytes, std::size_t offset);
