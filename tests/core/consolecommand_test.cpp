// The console command that sets a name in a running game. Needs nothing.
#include "names/ConsoleCommand.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ConsoleCommand, QuotedWholeOrRefusedWithAReason) {
    const struct {
        std::string name;
        std::string command; // empty: refused
    } cases[] = {
        {"^1Red^7Rocket", "/name \"^1Red^7Rocket\""},
        {"a;b // c /* d", "/name \"a;b // c /* d\""}, // inside quotes, neither ends the command
        {"  two  blanks ", "/name \"  two  blanks \""},
        {"caf\xC3\xA9", ""}, // the console drops every byte above 127 from a paste
        {"", "/name \"\""},
        {std::string(247, 'x'), "/name \"" + std::string(247, 'x') + "\""},
        {std::string(248, 'x'), ""},
        {"a\"b", ""},
        {"a\x01" "b", ""},
        {"a\x7F", ""},
        {"caf\xE9", ""},         // Latin-1, no UTF-8
        {"\xC0\xAF", ""},        // overlong
        {"\xED\xA0\x80", ""},    // a surrogate
        {"\xF0\x9F\x98\x80", ""},
        {"\xE2\x82", ""},        // cut short
    };
    for (const auto& c : cases) {
        std::string command, why;
        EXPECT_EQ(ConsoleCommandFor(c.name, command, why), !c.command.empty()) << c.name;
        EXPECT_EQ(command, c.command) << c.name;
        EXPECT_EQ(why.empty(), !c.command.empty()) << c.name;
    }
}

// The real game took "Jrg" from a pasted /name "Jörg": the refusal says so.
TEST(ConsoleCommand, ANameAbove127SaysWhatThePasteWouldGive) {
    std::string command, why;
    EXPECT_FALSE(ConsoleCommandFor("J\xC3\xB6rg", command, why));
    EXPECT_EQ(why, "the game's console drops every byte above 127 from a paste, so it would take "
                   "Jrg");
    EXPECT_FALSE(ConsoleCommandFor("\xC3\xB6", command, why));
    EXPECT_EQ(why, "the game's console drops every byte above 127 from a paste, so it would take "
                   "an empty name");
}

} // namespace
