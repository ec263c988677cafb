// The one lossless pair between byte strings (names, paths) and the UTF-8 text GTK shows, and what
// a box takes of a text typed or pasted into it.
#pragma once

#include <cstddef>
#include <string>

// Valid UTF-8 passes through unchanged: letters, arrows, blocks, shapes, box drawing, any text.
// A byte that is not shown as itself becomes its stand-in, the one character U+10FF00 + byte: the
// control codes 0 to 31 and 127 (which an entry cannot hold or show, and which the game draws as
// its own symbols), every byte that is not part of valid UTF-8, and each byte of a stand-in
// itself (U+10FF00 to U+10FF1F, U+10FF7F to U+10FFFF), which would otherwise read back as the
// byte it stands for. That range, the end of the last private-use plane, means nothing outside
// Marlix: no keyboard or input method makes it and no font but ours draws it, so nobody types or
// pastes one of its characters by accident; its other characters (U+10FF20 to U+10FF7E) stand in
// for nothing and pass through as any text. The result is valid UTF-8 without a zero byte and
// maps back to exactly the same bytes.
std::string BytesToDisplay(const std::string& bytes);

// Reverses BytesToDisplay: a stand-in gives back its byte, every other character its UTF-8, so
// text copied out of a box pastes back as the same bytes and text typed stays what was typed.
// Text that is not valid UTF-8 (GTK never hands us such) is kept byte for byte.
std::string DisplayToBytes(const std::string& text);

// The character that shows code (0 to 255) when it is not shown as itself, as UTF-8.
std::string EscapeCharOf(unsigned char code);

// Positions: GTK counts characters of the display text, names count bytes. The byte offset in
// bytes where display character number chars starts (the end when past it), and the display
// character index at which byte offset offset falls (an offset inside a character counts it).
std::size_t ByteOffsetOfChar(const std::string& bytes, std::size_t chars);
std::size_t CharIndexOfByte(const std::string& bytes, std::size_t offset);

// Why a box refuses a text typed, pasted or dropped into it: no name, path or settings value can
// hold a zero byte, a line break would split the line it is written on, and a text the box has no
// room for would be cut.
enum class TInsertRefusal { None, LineBreak, ZeroByte, TooLong };

struct TInsertion {
    std::string text; // the display text to insert; empty when refused
    TInsertRefusal refused = TInsertRefusal::None;
};

// What a box takes of display text inserted into it. Line ends (LF, CR, also as the characters
// that show them) at its end are dropped: copying a whole line from a web page, a chat or a
// terminal brings one along. A line end left inside, or a zero byte, refuses the whole text, so
// nothing is cut or joined behind the player's back; a zero byte is named before a line break.
// So is a text of more display bytes than room, what the box can still take, named last.
TInsertion TakeInsertedText(const std::string& text, std::size_t room = std::string::npos);
