// Names as a screen reader says them: the low glyphs by their shapes, colours in words. Needs
// nothing.
#include "names/SpokenText.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// Codes 0 to 31 and 127 count as low, so 33 codes must have a shape name and the other 95 must
// give an empty string. The set catches two glyphs sharing a name, because insert reports false
// for a value it already holds.
TEST(SpokenText, EveryLowGlyphHasAShapeNameOfItsOwn) {
    std::set<std::string> names;
    for (int code = 0; code < 128; ++code) {
        const bool low = code < 32 || code == 127;
        EXPECT_EQ(GlyphShapeName(code).empty(), !low) << code;
        if (low) {
            EXPECT_TRUE(names.insert(GlyphShapeName(code)).second) << "twice: " << code;
        }
    }
    EXPECT_EQ(SpokenCode(13), "code 13, right-pointing triangle");
    EXPECT_EQ(SpokenCode(1), "code 1, thick frame top-left corner");
    EXPECT_EQ(SpokenCode(32), "code 32, blank");
    EXPECT_EQ(SpokenCode(65), "code 65, A");
    EXPECT_EQ(SpokenCode(127), "code 127, left arrow");
}

TEST(SpokenText, NamesReadTheirGlyphsAndColours) {
    const struct {
        std::string name, text, plain, colored;
    } cases[] = {
        {"Fox", "Fox", "Fox", "Fox in white"},
        {"^1Red^7Fox", "^1Red^7Fox", "RedFox", "Red in red, then Fox in white"},
        {"\x12\x13\x14", "thin frame top-left corner, thin frame top edge, thin frame top-right corner",
         "thin frame top-left corner, thin frame top edge, thin frame top-right corner",
         "thin frame top-left corner, thin frame top edge, thin frame top-right corner in white"},
        {"^4a\x0e b", "^4a, diamond, b", "a, diamond, b", "a, diamond, b in blue"},
        {"^1 ^2x", "^1 ^2x", " x", "blank in red, then x in green"},
        {"^9x^", "^9x^", "^9x^", "^9x^ in white"},
        {"", "", "", "empty"},
        {"^3", "^3", "", "empty"},
        {"\xE9\x7F", "\xE9, left arrow", "\xE9, left arrow", "\xE9, left arrow in white"},
    };
    // Each name goes through all three functions. For "^1 ^2x" the plain form drops the colour
    // codes and keeps the space, while the coloured form says "blank", since a red run of only a
    // space would otherwise be silent. In "^9x^" neither the ^9 nor the last caret is a colour
    // code, so both stay. A name without visible characters, such as "^3", is "empty" only in the
    // coloured form.
    for (const auto& c : cases) {
        EXPECT_EQ(SpokenText(c.name), c.text) << c.name;
        EXPECT_EQ(SpokenPlainName(c.name), c.plain) << c.name;
        EXPECT_EQ(SpokenColoredName(c.name), c.colored) << c.name;
    }
}

} // namespace
