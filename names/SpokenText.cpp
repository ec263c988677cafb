/*
 * Turns character codes and whole names into words that can be spoken. Codes whose glyph is a
 * shape go through GlyphShapeName; the others are given as the character itself. A coloured name
 * is first split into runs of one colour, then returned as parts in which a colour of -1 marks
 * connecting words, and SpokenColoredName strings the parts together.
 */
#include "names/SpokenText.hpp"

#include "names/ColorCodes.hpp"

#include <array>
#include <utility>
#include <vector>

namespace {

// Codes 0 to 31; 127 is apart.
const std::array<const char*, 32> kLowShapes = {
    "tiny dot",
    "thick frame top-left corner",
    "thick frame top edge",
    "thick frame top-right corner",
    "thick frame left edge",
    "grid of dots",
    "thick frame right edge",
    "thick frame bottom-left corner",
    "thick frame bottom edge",
    "thick frame bottom-right corner",
    "underscore cursor",
    "solid block",
    "hollow block",
    "right-pointing triangle",
    "diamond",
    "ring",
    "left square bracket",
    "right square bracket",
    "thin frame top-left corner",
    "thin frame top edge",
    "thin frame top-right corner",
    "thin frame left edge",
    "small cross",
    "thin frame right edge",
    "thin frame bottom-left corner",
    "thin frame bottom edge",
    "thin frame bottom-right corner",
    "diagonal hatching",
    "corner tick",
    "slider left cap",
    "slider track",
    "slider right cap",
};

// Must cover exactly the codes GlyphShapeName has words for; one without a name would leave an
// empty gap between commas.
bool IsLow(unsigned char c) {
    return c < 32 || c == 127;
}

} // namespace

std::string GlyphShapeName(int code) {
    if (code >= 0 && code < 32)
        return kLowShapes[static_cast<std::size_t>(code)];
    if (code == 127)
        return "left arrow";
    return {};
}

std::string SpokenCode(int code) {
    const std::string head = "code " + std::to_string(code) + ", ";
    // The blank has no shape name, so without this test it would end as an unseen character after
    // the comma.
    if (code == ' ')
        return head + "blank";
    const std::string shape = GlyphShapeName(code);
    if (!shape.empty())
        return head + shape;
    return head + std::string(1, static_cast<char>(code));
}

std::string SpokenText(const std::string& bytes) {
    std::string spoken;
    bool afterShape = false;
    for (const char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (IsLow(c)) {
            if (!spoken.empty())
                spoken += ", ";
            spoken += GlyphShapeName(c);
            afterShape = true;
            continue;
        }
        if (afterShape) {
            // The letter a, code 13 and b give "a, right-pointing triangle, b". A blank after a
            // shape gets a bare comma, since the blank itself follows and serves as the space.
            spoken += c == ' ' ? "," : ", ";
            afterShape = false;
        }
        spoken += ch;
    }
    return spoken;
}

std::string SpokenPlainName(const std::string& name) {
    return SpokenText(StripColorCodes(name));
}

std::vector<TSpokenPart> SpokenColoredParts(const std::string& name) {
    // Runs of one colour, as the scan that draws the name colours them.
    std::vector<std::pair<int, std::string>> runs;
    TNameScan scan = StartNameScan(name);
    while (scan.position <= scan.length) {
        if (!NextVisibleChar(scan))
            continue;
        // A repeated code starts no new run: ^1A^1B is one run, AB.
        if (runs.empty() || runs.back().first != scan.colorIndex)
            runs.emplace_back(scan.colorIndex, std::string());
        runs.back().second += static_cast<char>(scan.current);
        ++scan.position;
    }
    // A name of colour codes alone ends here too.
    if (runs.empty())
        return {{"empty", -1}};
    std::vector<TSpokenPart> parts;
    for (const auto& [colour, text] : runs) {
        // The last part is the previous run's " in" and colour name, so the joining words go to a
        // part that has no colour of its own.
        if (!parts.empty())
            parts.back().text += ", then ";
        const bool blank = text.find_first_not_of(' ') == std::string::npos;
        parts.push_back({blank ? std::string("blank") : SpokenText(text), colour});
        parts.push_back({std::string(" in ") + ColorNames[static_cast<std::size_t>(colour)], -1});
    }
    return parts;
}

std::string SpokenColoredName(const std::string& name) {
    std::string spoken;
    for (const TSpokenPart& part : SpokenColoredParts(name))
        spoken += part.text;
    return spoken;
}
