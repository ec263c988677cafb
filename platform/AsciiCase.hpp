// The one case rule of Marlix: A to Z are taken as a to z, every other byte stays as it is. Names
// are bytes of no known character set, so nothing above 127 is a letter; the game's console and
// the settings file compare the same way.
#pragma once

#include <string>
#include <string_view>

constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string AsciiLowered(std::string s) {
    for (char& c : s)
        c = AsciiLower(c);
    return s;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}
