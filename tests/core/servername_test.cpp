// What servers make of a name, and the status line built from it. Needs nothing.
#include "names/ServerName.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

struct TStatusCase {
    std::string name;
    std::string line;
};

TEST(ServerName, StatusLineSaysWhatServersShowAndWhy) {
    const std::string long40 = "^1RedRocket^7WithAVeryLongNameTail123";
    const TStatusCase cases[] = {
        {"^1Red^7Rocket", "13 of 35 bytes"},
        {"^9x^", "4 of 35 bytes"}, // ^9 is no colour code: it is seen as it stands
        {std::string(35, 'a'), "35 of 35 bytes"},
        {std::string(36, 'a'),
         "36 of 35 bytes    Servers show: " + std::string(35, 'a') + " (cut at 35 bytes)"},
        {long40, "37 of 35 bytes    Servers show: ^1RedRocket^7WithAVeryLongNameTail1 (cut at "
                 "35 bytes)"},
        {"a;b", "3 of 35 bytes    Servers show: Nameless (\";\" is not allowed)"},
        {"a\\b", "3 of 35 bytes    Servers show: Nameless (\"\\\" is not allowed)"},
        {"\"x", "2 of 35 bytes    Servers show: Nameless ('\"' is not allowed)"},
        {"a;\\b\"", "5 of 35 bytes    Servers show: Nameless (\"\\\", \";\" and '\"' are not "
                    "allowed)"},
        // Refused characters win over every other change.
        {"caf\xC3\xA9;" + std::string(40, 'x'),
         "46 of 35 bytes    Servers show: Nameless (\";\" is not allowed)"},
        {"caf\xC3\xA9", "5 of 35 bytes    Servers show: caf.. (characters above 127 show as dots)"},
        {"\xE9t\xE9", "3 of 35 bytes    Servers show: .t. (characters above 127 show as dots)"},
        {"\x7F\x01x", "3 of 35 bytes"},
        {"", "0 of 35 bytes    Servers show: Nameless (the name is empty)"},
        {"^1^2", "4 of 35 bytes    Servers show: Nameless (only colour codes)"},
        {std::string(34, 'x') + "\xC3\xA9",
         "36 of 35 bytes    Servers show: " + std::string(34, 'x') +
             ". (characters above 127 show as dots, cut at 35 bytes)"},
        // Blanks, as OpenArena 0.8.8's server treats them.
        {"  Bob", "5 of 35 bytes    Servers show: Bob (blanks at the start are dropped)"},
        {" ^1 Bob", "7 of 35 bytes    Servers show: ^1 Bob (blanks at the start are dropped)"},
        {"Bob   \t\t", "8 of 35 bytes"},
        {"a    ^1    b", "12 of 35 bytes    Servers show: a   ^1   b (at most 3 blanks in a row)"},
        {"   ", "3 of 35 bytes    Servers show: Nameless (only blanks)"},
        {"^1 ^2", "5 of 35 bytes    Servers show: Nameless (only blanks and colour codes)"},
        // The cut counts what is left after the blanks.
        {"   " + std::string(34, 'x'), "37 of 35 bytes    Servers show: " + std::string(34, 'x') +
                                           " (blanks at the start are dropped)"},
        {"a      " + std::string(34, 'b'), "41 of 35 bytes    Servers show: a   " +
                                               std::string(31, 'b') +
                                               " (at most 3 blanks in a row, cut at 35 bytes)"},
        {"^1   ^2   ^3   ^4   ^5   ^6   ^7   Late",
         "39 of 35 bytes    Servers show: Nameless (cut at 35 bytes, only blanks and colour "
         "codes)"},
        // A lone "^" left at the end by the cut is seen as it stands; with no letter, the codes
        // before it go (OpenArena 0.8.8 showed "^").
        {"^1^2^3^4^5^6^7^8^1^2^3^4^5^6^7^8^1^2",
         "36 of 35 bytes    Servers show: ^ (cut at 35 bytes, no letter or digit outside black, "
         "so colour codes and control characters are dropped)"},
    };
    for (const TStatusCase& c : cases)
        EXPECT_EQ(NameStatusLine(c.name), c.line) << c.name;
}

// Each name was saved in the genuine config and taken onto a local server by OpenArena 0.8.8
// (realgame/game-loads-name.sh --ingame); shown is the name the server gave the player, Nameless0
// written as Nameless.
TEST(ServerName, ShownAsTheRealServerShowedIt) {
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"^0Black", "Black"},
        {"^0123", "123"},
        {"^0abc^1", "abc"},
        {"-=^0[x]^7=-", "-=[x]=-"},
        {"^1:^2)", ":)"},
        {"^^1", "^"},
        {"\x01\x02\x03", "Nameless"},
        {"\x7f", "Nameless"},
        {"^0^1", "Nameless"},
        {"^1Red^0Black", "^1Red^0Black"},
        {"^1\x01" "A", "^1\x01" "A"},
        {"\x01 :)", " :)"},
        {"^1^2^3^4^5^6^7^8^1^2^3^4^5^6^7^8^1^2", "^"},
        {"A\x0b" "B", "A\x0b" "B"},
        {"^9x", "^9x"},
        {"100%", "100."},
        {"x%y", "x.y"},
        {"\xc3\xa9t\xc3\xa9", "..t.."},
        {"  a    b", "a   b"},
        {std::string(34, 'x') + "^1abc", std::string(34, 'x') + "^"},
        {"^1" + std::string(40, 'y'), "^1" + std::string(33, 'y')},
        // The game joined with these over loopback, cut to 35 bytes; beyond the safe bound
        // Marlix warns instead, since another address or config can keep them off.
        {std::string(600, 'x'), std::string(35, 'x')},
        {std::string(650, 'x'), ""},
        {std::string(699, 'x'), ""},
        // Refused ("Userinfo string length exceeded") and, longer, joined as Nameless0.
        {std::string(700, 'x'), ""},
        {std::string(932, 'x'), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerShownName(c.name).shown, c.shown) << c.name;
    EXPECT_EQ(NameStatusLine(std::string(700, 'x')),
              "700 of 35 bytes    Servers: a name over 600 bytes can keep the game off servers, or "
              "join as Nameless");
    EXPECT_EQ(NameStatusLine("^1:^2)"),
              "6 of 35 bytes    Servers show: :) (no letter or digit outside black, so colour codes "
              "and control characters are dropped)");
    EXPECT_EQ(NameStatusLine("\x01\x02"),
              "2 of 35 bytes    Servers show: Nameless (only control characters)");
    EXPECT_EQ(NameStatusLine("\xe9 100%"),
              "6 of 35 bytes    Servers show: . 100. (characters above 127 show as dots, % shows as a "
              "dot)");
}

TEST(ServerName, StatusLineCanSayWhatRemovingCodesSaved) {
    const struct {
        std::size_t saved;
        std::string line;
    } cases[] = {
        {0, "5 of 35 bytes (no needless codes)"},
        {1, "5 of 35 bytes (1 byte saved)"},
        {6, "5 of 35 bytes (6 bytes saved)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameStatusLine("^1Red", c.saved), c.line);
    EXPECT_EQ(NameStatusLine("a;", 2), "2 of 35 bytes (2 bytes saved)    Servers show: Nameless "
                                       "(\";\" is not allowed)");
}

} // namespace
