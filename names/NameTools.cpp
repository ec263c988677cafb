#include "names/NameTools.hpp"

#include "names/ColorCodes.hpp"
#include "names/ServerName.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// One code or one visible character of a name, at its byte offset.
struct TToken {
    std::size_t offset;
    bool code;
    unsigned char byte; // a visible character's byte
    int color;          // the code's colour, or the one a visible character stands in
};

std::vector<TToken> Tokens(const std::string& name) {
    std::vector<TToken> tokens;
    TNameScan scan = StartNameScan(name);
    while (scan.position <= scan.length) {
        const auto offset = static_cast<std::size_t>(scan.position - 1);
        if (NextVisibleChar(scan)) {
            tokens.push_back({offset, false, scan.current, scan.colorIndex});
            ++scan.position;
        } else {
            tokens.push_back({offset, true, 0, scan.colorIndex});
        }
    }
    return tokens;
}

// What a name shows: each visible byte with its colour, -1 for blanks, whose colour shows nowhere.
std::vector<std::pair<unsigned char, int>> Shown(const std::string& name,
                                                 const TBlankChars& blank) {
    std::vector<std::pair<unsigned char, int>> shown;
    for (const TToken& t : Tokens(name))
        if (!t.code)
            shown.emplace_back(t.byte, blank[t.byte] ? -1 : t.color);
    return shown;
}

// What a name shows in the preview and once a server has cleaned it.
struct TLook {
    std::vector<std::pair<unsigned char, int>> drawn;
    std::vector<std::pair<unsigned char, int>> served;
    bool operator==(const TLook& o) const { return drawn == o.drawn && served == o.served; }
};

TLook Look(const std::string& name, const TBlankChars& blank) {
    return {Shown(name, blank), Shown(ServerBlanks(name).kept, blank)};
}

int ColorAt(const std::vector<TToken>& tokens, std::size_t offset) {
    int color = StartColorIndex;
    for (const TToken& t : tokens)
        if (t.code && t.offset < offset)
            color = t.color;
    return color;
}

bool EndsInVisibleCaret(const std::string& s) {
    const std::vector<TToken> tokens = Tokens(s);
    return !tokens.empty() && !tokens.back().code && tokens.back().byte == '^';
}

// Whether the colour in force at the start of rest shows: a non-blank character comes before
// rest's first code.
bool ColorShowsIn(const std::string& rest, const TBlankChars& blank) {
    for (const TToken& t : Tokens(rest)) {
        if (t.code)
            return false;
        if (!blank[t.byte])
            return true;
    }
    return false;
}

std::string Code(int color) {
    return {'^', static_cast<char>('0' + color)};
}

} // namespace

TBlankChars GameBlankChars() {
    TBlankChars blank{};
    for (unsigned char c : {5, 12, 14, 15, 22, 27, 32})
        blank[c] = true;
    return blank;
}

TEditedName ColorLettersInTurn(const std::string& name, std::size_t start, std::size_t end,
                               const TBlankChars& blank) {
    start = std::min(start, name.size());
    end = std::min(end, name.size());
    if (start > end)
        std::swap(start, end);
    if (start == end) {
        start = 0;
        end = name.size();
    }
    const std::vector<TToken> tokens = Tokens(name);
    for (const TToken& t : tokens) {
        if (!t.code)
            continue;
        if (start == t.offset + 1)
            start = t.offset;
        if (end == t.offset + 1)
            end = t.offset + 2;
    }

    std::string out = name.substr(0, start);
    int inForce = ColorAt(tokens, start);
    int next = 1;
    for (const TToken& t : tokens) {
        if (t.code || t.offset < start || t.offset >= end)
            continue;
        if (!blank[t.byte]) {
            out += Code(next);
            inForce = next;
            next = next % 8 + 1;
        }
        out += static_cast<char>(t.byte);
    }
    const std::size_t editedEnd = out.size();
    const std::string rest = name.substr(end);
    const int after = ColorAt(tokens, end);
    const bool caretMeetsDigit =
        !rest.empty() && rest[0] >= '0' && rest[0] <= '8' && EndsInVisibleCaret(out);
    if ((inForce != after && ColorShowsIn(rest, blank)) || caretMeetsDigit)
        out += Code(after);
    out += rest;
    return {out, start, editedEnd};
}

// Codes are tried one at a time from the front; one goes when the name without it shows the
// same, so every rule above is judged on what is shown rather than on a pattern of bytes.
std::string RemoveNeedlessColorCodes(const std::string& name, const TBlankChars& blank) {
    const TLook look = Look(name, blank);
    std::string kept = name;
    std::size_t from = 0;
    for (;;) {
        const std::vector<TToken> tokens = Tokens(kept);
        const auto code = std::find_if(tokens.begin(), tokens.end(), [from](const TToken& t) {
            return t.code && t.offset >= from;
        });
        if (code == tokens.end())
            return kept;
        std::string without = kept;
        without.erase(code->offset, 2);
        if (Look(without, blank) == look)
            kept = std::move(without);
        else
            from = code->offset + 2;
    }
}
