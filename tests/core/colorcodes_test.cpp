// The colour-code scanner: which bytes are codes, which are visible and in which colour. Needs
// nothing.
#include "names/ColorCodes.hpp"
#include "support/ScannedName.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The drawing colour of each visible character is its index's table colour, opaque.
TScanned ScanChecked(const std::string& name) {
    const TScanned out = Scan(name);
    for (std::size_t i = 0; i < out.colors.size(); ++i) {
        const TClr& c = ColorTable[static_cast<std::size_t>(out.colors[i])];
        EXPECT_EQ(out.pixels[i].red, c.red);
        EXPECT_EQ(out.pixels[i].green, c.green);
        EXPECT_EQ(out.pixels[i].blue, c.blue);
        EXPECT_EQ(out.pixels[i].alpha, 255);
    }
    return out;
}

struct TScanCase {
    std::string name;
    std::string visible;
    std::vector<int> colors;
};

TEST(ColorCodes, VisibleTextAndColours) {
    const TScanCase cases[] = {
        {"^1Red^7White", "RedWhite", {1, 1, 1, 7, 7, 7, 7, 7}},
        {"^^1a", "^a", {7, 1}},    // only the second caret starts a code
        {"^9x", "^9x", {7, 7, 7}}, // 9 is no colour
        {"^12", "2", {1}},         // a digit after a code is visible
        {"^1^2b", "b", {2}},       // the last of consecutive codes wins
        {"a^5", "a", {7}},         // a code at the end shows nothing
        {"x^", "x^", {7, 7}},      // a last caret is visible
        {"^", "^", {7}},
        {"^8", "", {}},
        {"^0^8", "", {}},
        {"", "", {}},
        {"^3a^^", "a^^", {3, 3, 3}}, // carets keep the colour in force
        {"^0k^8o", "ko", {0, 8}},
        {"\xc3\xa9", "\xc3\xa9", {7, 7}}, // a two-byte UTF-8 letter is two characters
        {std::string("a\0^2b", 5), std::string("a\0b", 3), {7, 7, 2}},
        {"^:x", "^:x", {7, 7, 7}}, // ':' follows '9' and is no digit
        {"^/x", "^/x", {7, 7, 7}}, // '/' precedes '0'
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TScanned got = ScanChecked(c.name);
        EXPECT_EQ(got.visible, c.visible);
        EXPECT_EQ(got.colors, c.colors);
        EXPECT_EQ(StripColorCodes(c.name), c.visible);
    }
}

TEST(ColorCodes, EachPassStartsWhite) {
    const std::string name = "a^1b";
    EXPECT_EQ(Scan(name).colors, (std::vector<int>{7, 1}));
    EXPECT_EQ(Scan(name).colors, (std::vector<int>{7, 1}));
}

TEST(ColorCodes, LookaheadIsZeroAtTheLastByte) {
    const std::string name = "ab";
    TNameScan scan = StartNameScan(name);
    ASSERT_TRUE(NextVisibleChar(scan));
    EXPECT_EQ(scan.lookahead, 'b');
    ++scan.position;
    ASSERT_TRUE(NextVisibleChar(scan));
    EXPECT_EQ(scan.lookahead, 0);
}

TEST(ColorCodes, TableMatchesTheGamesColours) {
    const TClr expected[9] = {{0, 0, 0},     {255, 0, 0},     {0, 255, 0},
                              {255, 255, 0}, {0, 0, 255},     {0, 255, 255},
                              {255, 0, 255}, {255, 255, 255}, {255, 160, 0}};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ColorTable[static_cast<std::size_t>(i)].red, expected[i].red);
        EXPECT_EQ(ColorTable[static_cast<std::size_t>(i)].green, expected[i].green);
        EXPECT_EQ(ColorTable[static_cast<std::size_t>(i)].blue, expected[i].blue);
    }
}

} // namespace
