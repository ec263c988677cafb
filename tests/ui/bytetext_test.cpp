// The byte <-> display text pair. Needs no display.
#include "platform/widgets/ByteText.hpp"
#include "ui/CaseName.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <string>

namespace {

struct TByteCase {
    const char* what;
    std::string bytes;
    bool shownAsIs; // valid printable UTF-8 passes through untouched
    friend void PrintTo(const TByteCase& c, std::ostream* os) { *os << c.what; }
};

class ByteTextRoundTrip : public ::testing::TestWithParam<TByteCase> {};

TEST_P(ByteTextRoundTrip, ShowsValidUtf8AndGivesBackEveryByte) {
    const TByteCase& c = GetParam();
    const std::string shown = BytesToDisplay(c.bytes);
    EXPECT_TRUE(g_utf8_validate(shown.data(), static_cast<gssize>(shown.size()), nullptr));
    EXPECT_EQ(shown.find('\0'), std::string::npos);
    EXPECT_EQ(DisplayToBytes(shown), c.bytes);
    if (c.shownAsIs) {
        EXPECT_EQ(shown, c.bytes);
    } else {
        EXPECT_NE(shown, c.bytes);
    }
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Cases, ByteTextRoundTrip,
    ::testing::Values(TByteCase{"empty", "", true},
                      TByteCase{"ascii name with codes", "^1Red^7White", true},
                      TByteCase{"two-byte letter", "J\xC3\xA9r\xC3\xB4me", true},
                      TByteCase{"latin-1 byte alone", "J\xE9rome", false},
                      TByteCase{"cut-off sequence at the end", "ab\xE2\x82", false},
                      TByteCase{"overlong slash", "\xC0\xAF", false},
                      TByteCase{"encoded surrogate", "\xED\xA0\x80", false},
                      TByteCase{"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
                      TByteCase{"zero byte inside", "a\0b"s, false},
                      TByteCase{"control codes", "\x01\x09\x1F\x7F", false},
                      TByteCase{"a literal escape character", "\xF4\x8F\xBD\x81", false},
                      TByteCase{"a literal control picture", "\xE2\x90\x81\xE2\x90\xA1", false},
                      TByteCase{"a character beside the pictures", "\xE2\x90\xA0\xE2\x90\xA2",
                                true},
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

TEST(ByteTextDisplay, ControlCodesShowAsTheirPictures) {
    EXPECT_EQ(BytesToDisplay("a\x01\x1B\x7F"), "a\xE2\x90\x81\xE2\x90\x9B\xE2\x90\xA1");
    // A pasted picture is the code it pictures.
    EXPECT_EQ(DisplayToBytes("\xE2\x90\x8A"), "\n");
}

TEST(ByteTextPositions, CountOneCharacterPerShownUnit) {
    // "é" is one character of two bytes; a lone 0xE9 and a control code are one character each.
    const std::string name = "\xC3\xA9x\xE9\x01y";
    const std::size_t offsets[] = {0, 2, 3, 4, 5, 6};
    for (std::size_t chars = 0; chars < 6; ++chars) {
        EXPECT_EQ(ByteOffsetOfChar(name, chars), offsets[chars]) << chars;
        EXPECT_EQ(CharIndexOfByte(name, offsets[chars]), chars) << chars;
    }
    EXPECT_EQ(ByteOffsetOfChar(name, 99), name.size());
    EXPECT_EQ(g_utf8_strlen(BytesToDisplay(name).c_str(), -1), 5);
}

} // namespace
