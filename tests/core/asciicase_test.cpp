// The one case rule: A to Z only, whatever the locale. Needs nothing.
#include "platform/AsciiCase.hpp"

#include <clocale>
#include <gtest/gtest.h>

namespace {

TEST(AsciiCase, FoldsAToZAndNoOtherByte) {
    // A single-byte locale, where the C library would fold 0xC0 to 0xE0, where one is installed.
    std::setlocale(LC_ALL, "en_US.ISO-8859-1");
    EXPECT_EQ(AsciiLowered("AZaz@[`{09"), "azaz@[`{09");
    EXPECT_EQ(AsciiLowered("\xC0\xDE\xFF"), "\xC0\xDE\xFF");
    std::setlocale(LC_ALL, "C");
}

TEST(AsciiCase, EqualsOnlyWithTheSameBytesApartFromCase) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"SeTa", "seta", true}, {"name", "NAME", true},  {"", "", true},    {"set", "seta", false},
        {"seta", "set", false}, {"\xC0", "\xE0", false}, {"@", "`", false}, {"[", "{", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal);
    }
}

} // namespace
