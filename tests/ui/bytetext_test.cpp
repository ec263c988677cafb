// The byte <-> display text pair. Needs no display; the font check needs fonts-dejavu-core.
#include "widgets/ByteText.hpp"
#include "ui/CaseName.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <set>
#include <string>
#include <vector>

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
        TByteCase{"a literal escape character", "\xF4\x8F\xBD\x81", false},
        // A solid block and a frame corner stand for control codes.
        TByteCase{"a literal control code's character", "\xE2\x96\x88\xE2\x94\x8C", false},
        // A box-drawing line, a block and a control picture stand for nothing.
        TByteCase{"characters beside them", "\xE2\x94\x80\xE2\x96\x89\xE2\x90\x81", true},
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

// The control codes in the entry's order, each as the one character that shows it.
std::vector<gunichar> ControlCodeChars() {
    std::vector<gunichar> chars;
    for (int code = 0; code < 128; code = code == 31 ? 127 : code + 1) {
        const std::string shown = BytesToDisplay(std::string(1, static_cast<char>(code)));
        EXPECT_EQ(g_utf8_strlen(shown.c_str(), -1), 1) << code;
        chars.push_back(g_utf8_get_char(shown.c_str()));
    }
    return chars;
}

TEST(ByteTextDisplay, ControlCodesShowAsDistinctCharactersThatPasteBackAsTheirCode) {
    const std::vector<gunichar> chars = ControlCodeChars();
    ASSERT_EQ(chars.size(), 33u);
    std::set<gunichar> distinct(chars.begin(), chars.end());
    EXPECT_EQ(distinct.size(), chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char code = static_cast<char>(i == 32 ? 127 : i);
        gchar utf8[6] = {};
        g_unichar_to_utf8(chars[i], utf8);
        EXPECT_EQ(DisplayToBytes(std::string("a") + utf8 + "b"), std::string("a") + code + "b")
            << int(code);
    }
    // Shapes that match the game's glyphs: a solid block, the thick frame's top-left corner, the
    // thin frame's, and the left arrow.
    EXPECT_EQ(chars[11], 0x2588u);
    EXPECT_EQ(chars[1], 0x259Bu);
    EXPECT_EQ(chars[18], 0x250Cu);
    EXPECT_EQ(chars[32], 0x2190u);
}

// A default Debian desktop has fonts-dejavu-core; its Sans must draw every control code's
// character, or the entry shows a box with hex digits instead.
TEST(ByteTextDisplay, DejaVuSansHasEveryControlCodesCharacter) {
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    PangoFontDescription* desc = pango_font_description_from_string("DejaVu Sans 12");
    PangoFont* font = pango_font_map_load_font(map, context, desc);
    ASSERT_NE(font, nullptr);
    PangoFontDescription* got = pango_font_describe(font);
    const std::string family = pango_font_description_get_family(got);
    pango_font_description_free(got);
    if (family == "DejaVu Sans") {
        for (gunichar c : ControlCodeChars()) {
            EXPECT_TRUE(pango_font_has_char(font, c)) << std::hex << c;
        }
    }
    g_object_unref(font);
    pango_font_description_free(desc);
    g_object_unref(context);
    g_object_unref(map);
    if (family != "DejaVu Sans") {
        GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core); got " << family;
    }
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
