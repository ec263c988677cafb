// The byte <-> display text pair and what a box takes of an inserted text. Needs nothing.
#include "platform/ByteText.hpp"
#include "ui/CaseName.hpp"

#include <cerrno>
#include <cstdint>
#include <gtest/gtest.h>
#include <iconv.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The code points of text when it is valid UTF-8, as the C library's strict decoder reads it.
std::optional<std::u32string> CodePoints(const std::string& text) {
    // iconv_open takes the target encoding first. Naming the byte order (LE) keeps a byte order
    // mark out of the output and fixes how the bytes are put together below.
    iconv_t cd = ::iconv_open("UTF-32LE", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // iconv wants a pointer to non-const input, hence the copy.
    std::string in = text;
    // A UTF-8 byte yields at most one code point of four bytes, so the output cannot run out of
    // room. The extra four keep the buffer non-empty for an empty text.
    std::vector<char> out(4 * text.size() + 4);
    char* inp = in.data();
    char* outp = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const std::size_t done = ::iconv(cd, &inp, &inLeft, &outp, &outLeft);
    ::iconv_close(cd);
    // A sequence cut off at the end also makes iconv return -1, so it counts as invalid just like
    // a wrong byte.
    if (done == static_cast<std::size_t>(-1) || inLeft != 0)
        return std::nullopt;
    std::u32string cps;
    // iconv has moved outp to the end of what it wrote; the rest of the buffer is unused.
    for (const char* p = out.data(); p < outp; p += 4) {
        // The step through unsigned char matters: a negative char would be sign-extended and set
        // the upper bits of the code point.
        const auto b = [&](int k) { return static_cast<char32_t>(static_cast<unsigned char>(p[k])); };
        cps += b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
    }
    return cps;
}

// shownAsIs works both ways: when false, the display text must differ from the bytes. PrintTo is
// found by GoogleTest and prints the label instead of raw bytes.
struct TByteCase {
    const char* what;
    std::string bytes;
    bool shownAsIs; // valid UTF-8 text passes through untouched
    friend void PrintTo(const TByteCase& c, std::ostream* os) { *os << c.what; }
};

class ByteTextRoundTrip : public ::testing::TestWithParam<TByteCase> {};

// The display text must be valid UTF-8 without zero bytes, and reversible. Reversibility is what
// lets a name pass through the box without loss, even if its bytes are no text at all.
TEST_P(ByteTextRoundTrip, ShowsValidUtf8AndGivesBackEveryByte) {
    const TByteCase& c = GetParam();
    const std::string shown = BytesToDisplay(c.bytes);
    EXPECT_TRUE(CodePoints(shown).has_value()) << "not valid UTF-8";
    EXPECT_EQ(shown.find('\0'), std::string::npos);
    EXPECT_EQ(DisplayToBytes(shown), c.bytes);
    if (c.shownAsIs) {
        EXPECT_EQ(shown, c.bytes);
    } else {
        EXPECT_NE(shown, c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ByteTextRoundTrip,
    ::testing::Values(
        TByteCase{"empty", "", true}, TByteCase{"ascii name with codes", "^1Red^7White", true},
        TByteCase{"two-byte letter", "J\xC3\xA9r\xC3\xB4me", true},
        TByteCase{"latin-1 byte alone", "J\xE9rome", false},
        TByteCase{"cut-off sequence at the end", "ab\xE2\x82", false},
        TByteCase{"overlong slash", "\xC0\xAF", false},
        TByteCase{"encoded surrogate", "\xED\xA0\x80", false},
        TByteCase{"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        TByteCase{"zero byte inside", "a\0b"s, false},
        TByteCase{"control codes", "\x01\x09\x1F\x7F", false},
        // The bytes of a stand-in itself show as stand-ins, so they do not read back as the
        // byte that stand-in is for; U+10FF00's would read back as a zero byte.
        TByteCase{"the zero character's stand-in", "\xF4\x8F\xBC\x80", false},
        TByteCase{"a low code's stand-in", "a\xF4\x8F\xBC\x81", false},
        TByteCase{"DEL's stand-in", "\xF4\x8F\xBD\xBF", false},
        TByteCase{"a byte's stand-in", "\xF4\x8F\xBE\x80\xF4\x8F\xBF\xBF", false},
        // The rest of that range stands in for nothing: such a character is text like any other.
        TByteCase{"characters of the range that stand in for nothing",
                  "\xF4\x8F\xBC\xA0\xF4\x8F\xBD\x81\xF4\x8F\xBD\xBE", true},
        // Symbols players put in names are text like any other, never a control code.
        TByteCase{"arrows blocks and shapes", "Pro\xE2\x96\xB6Gamer \xE2\x88\x99\xE2\x96\x82"
                                              "go\xE2\x86\x90 \xE2\x97\x86"
                                              "Ace\xE2\x97\x86",
                  true},
        TByteCase{"box drawing and quadrants", "\xE2\x94\x8C\xE2\x94\x80\xE2\x96\x9B\xE2\x96\x88",
                  true},
        TByteCase{"other private-use and astral characters", "\xEE\x80\x81\xF0\x9F\x98\x80", true},
        TByteCase{"every byte",
                  [] {
                      std::string all;
                      for (int b = 0; b < 256; ++b) {
                          all += static_cast<char>(b);
                      }
                      return all;
                  }(),
                  false}),
    TCaseName());

// Each byte that is not shown as itself is one character, which alone pastes back as that byte.
TEST(ByteTextDisplay, EveryByteNotShownAsItselfIsOneCharacterOfItsOwn) {
    for (int code = 0; code < 256; ++code) {
        // 0x80 and up are not UTF-8 on their own; the control codes an entry cannot show.
        const bool asItself = code >= 0x20 && code < 0x7F;
        const std::string byte(1, static_cast<char>(code));
        const std::string shown = BytesToDisplay(byte);
        if (asItself) {
            EXPECT_EQ(shown, byte) << code;
            continue;
        }
        const std::optional<std::u32string> cps = CodePoints(shown);
        ASSERT_TRUE(cps.has_value()) << code;
        ASSERT_EQ(cps->size(), 1u) << code;
        // The escape character is 0x10FF00 plus the byte: a tab, 0x09, is shown as U+10FF09.
        EXPECT_EQ((*cps)[0], 0x10FF00u + code) << code;
        EXPECT_EQ(shown, EscapeCharOf(static_cast<unsigned char>(code))) << code;
        // Letters on both sides show that decoding takes exactly this character and leaves its
        // neighbours alone.
        EXPECT_EQ(DisplayToBytes("a" + shown + "b"), "a" + byte + "b") << code;
    }
}

// Only the characters that stand in for a byte turn back into it: U+10FF00 + 0 to 31, 127 and
// 128 to 255. Every other character of the range is kept as typed, and shows as typed again.
TEST(ByteTextDisplay, OnlyTheStandInsTurnBackIntoBytes) {
    for (std::uint32_t code = 0; code < 256; ++code) {
        std::string typed;
        typed += static_cast<char>(0xF4);
        typed += static_cast<char>(0x8F);
        typed += static_cast<char>(0xBC + (code >> 6));
        typed += static_cast<char>(0x80 | (code & 0x3F));
        ASSERT_EQ(CodePoints(typed), std::u32string(1, 0x10FF00 + code)) << code;
        const bool standIn = code < 0x20 || code >= 0x7F;
        const std::string bytes = DisplayToBytes("a" + typed + "b");
        EXPECT_EQ(bytes, "a" + (standIn ? std::string(1, static_cast<char>(code)) : typed) + "b")
            << code;
        EXPECT_EQ(BytesToDisplay(bytes), "a" + typed + "b") << code;
        if (code != 0) {
            EXPECT_EQ(TakeInsertedText(typed).refused, TInsertRefusal::None) << code;
        }
    }
}

// Copying from the box gives its display text; pasting that back anywhere gives the same bytes.
TEST(ByteTextDisplay, CopiedTextPastesBackAsTheSameBytes) {
    // The literal is split after \x7F because the hex escape would otherwise swallow the letters
    // "caf". The last four bytes are U+10FF00, the character that stands for byte 0, so the name
    // itself holds an escape character.
    const std::string name = "^1\x01\x7F"
                             "caf\xE9 \xE2\x86\x90\xE2\x97\x86\xF4\x8F\xBC\x80";
    const std::string shown = BytesToDisplay(name);
    // Tries each pair of cut points, empty pieces included. This is the round trip from the other
    // side: display text to bytes and back.
    for (std::size_t from = 0; from <= shown.size(); ++from) {
        for (std::size_t to = from; to <= shown.size(); ++to) {
            const std::string piece = shown.substr(from, to - from);
            if (!CodePoints(piece))
                continue; // GTK copies whole characters only
            EXPECT_EQ(BytesToDisplay(DisplayToBytes(piece)), piece) << from << " " << to;
        }
    }
}

TEST(ByteTextPositions, CountOneCharacterPerShownUnit) {
    // "é" is one character of two bytes; a lone 0xE9 and a control code are one character each.
    const std::string name = "\xC3\xA9x\xE9\x01y";
    // Byte offset at which each character starts. The last entry, 6, is the end of the name, a
    // valid cursor position after five characters.
    const std::size_t offsets[] = {0, 2, 3, 4, 5, 6};
    for (std::size_t chars = 0; chars < 6; ++chars) {
        EXPECT_EQ(ByteOffsetOfChar(name, chars), offsets[chars]) << chars;
        EXPECT_EQ(CharIndexOfByte(name, offsets[chars]), chars) << chars;
    }
    // A character index past the end is held at the length of the name.
    EXPECT_EQ(ByteOffsetOfChar(name, 99), name.size());
    EXPECT_EQ(CodePoints(BytesToDisplay(name))->size(), 5u);
}

// In the refused cases taken is empty: a refusal takes nothing, not the part before the offending
// character.
struct TInsertCase {
    const char* what;
    std::string typed; // display text, as GTK hands it over
    std::string taken;
    TInsertRefusal refused;
    friend void PrintTo(const TInsertCase& c, std::ostream* os) { *os << c.what; }
};

class InsertedText : public ::testing::TestWithParam<TInsertCase> {};

// Line ends are dropped from the end first, and one that remains causes the refusal. So "Ace\r\n"
// passes as "Ace", while in "Ace\n " the blank makes the LF an inner one.
TEST_P(InsertedText, DropsLineEndsAtTheEndAndRefusesOnesInside) {
    const TInsertCase& c = GetParam();
    const TInsertion got = TakeInsertedText(c.typed);
    EXPECT_EQ(got.refused, c.refused);
    EXPECT_EQ(got.text, c.taken);
}

// The display characters of LF, CR and NUL: U+10FF0A, U+10FF0D and U+10FF00. They must be treated
// like the bytes they stand for, since they turn into those bytes in the name.
const std::string kShownLf = EscapeCharOf('\n');
const std::string kShownCr = EscapeCharOf('\r');
const std::string kShownNul = EscapeCharOf('\0');

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertedText,
    ::testing::Values(
        TInsertCase{"plain text", "Pro\xE2\x96\x82Gamer", "Pro\xE2\x96\x82Gamer",
                    TInsertRefusal::None},
        TInsertCase{"a line copied with its LF", "^1Ace\n", "^1Ace", TInsertRefusal::None},
        TInsertCase{"a line copied with CR LF", "^1Ace\r\n", "^1Ace", TInsertRefusal::None},
        TInsertCase{"several line ends at the end", "Ace\n\r\n\n", "Ace", TInsertRefusal::None},
        TInsertCase{"line end shown by its character, at the end", "Ace" + kShownCr + kShownLf,
                    "Ace", TInsertRefusal::None},
        TInsertCase{"only a line end", "\n", "", TInsertRefusal::None},
        TInsertCase{"LF inside", "Pro\nGamer", "", TInsertRefusal::LineBreak},
        TInsertCase{"CR inside", "Pro\rGamer\n", "", TInsertRefusal::LineBreak},
        TInsertCase{"line end shown by its character, inside", "Pro" + kShownLf + "Gamer", "",
                    TInsertRefusal::LineBreak},
        TInsertCase{"a blank after the line end", "Ace\n ", "", TInsertRefusal::LineBreak},
        TInsertCase{"the zero byte's character", "a" + kShownNul, "", TInsertRefusal::ZeroByte},
        // The zero character is named whichever comes first: a name can hold neither.
        TInsertCase{"a zero byte before a line break", "a" + kShownNul + "b\nc", "",
                    TInsertRefusal::ZeroByte},
        TInsertCase{"a line break before a zero byte", "a\nb" + kShownNul + "c", "",
                    TInsertRefusal::ZeroByte},
        TInsertCase{"other control codes' characters", EscapeCharOf(1) + EscapeCharOf(0x7F),
                    EscapeCharOf(1) + EscapeCharOf(0x7F), TInsertRefusal::None}),
    TCaseName());

// A box takes a text only whole: one it has no room for is refused, never cut, after the line
// ends at its end are dropped; a line break inside is the reason given before the length.
TEST(InsertedText, RefusesWhatTheBoxHasNoRoomFor) {
    const struct {
        std::string typed;
        std::size_t room;
        TInsertRefusal refused;
    } cases[] = {
        {"abc", 3, TInsertRefusal::None},
        {"abcd", 3, TInsertRefusal::TooLong},
        {"a", 0, TInsertRefusal::TooLong},
        {"abc\r\n", 3, TInsertRefusal::None},
        {EscapeCharOf(1), 3, TInsertRefusal::TooLong}, // a stand-in takes four bytes
        {EscapeCharOf(1), 4, TInsertRefusal::None},
        {"ab\ncd", 3, TInsertRefusal::LineBreak},
    };
    for (const auto& c : cases) {
        const TInsertion got = TakeInsertedText(c.typed, c.room);
        EXPECT_EQ(got.refused, c.refused) << c.typed << " " << c.room;
        EXPECT_EQ(got.text.size(), c.refused == TInsertRefusal::None ? c.room : 0) << c.typed;
    }
}

} // namespace
