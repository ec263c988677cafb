// Names and texts as a screen reader says them: the glyphs of the game's low codes (0 to 31 and
// 127), which no font has, by the shapes they show, and a name's colours in words.
#pragma once

#include <string>
#include <vector>

// The shape the glyph of a low code shows, as the committed glyph art draws it: "right-pointing
// triangle" for 13. Empty for the codes 32 to 126, which show their character, and above.
std::string GlyphShapeName(int code);

// The character map's cell of a code as it is read: "code 13, right-pointing triangle",
// "code 65, A", "code 32, blank".
std::string SpokenCode(int code);

// bytes with each low code's glyph told by its shape, set off by commas from what is beside it:
// "Fox\x0d" reads "Fox, right-pointing triangle". Other bytes stay as they are.
std::string SpokenText(const std::string& bytes);

// A name without its colour codes, as SpokenText reads it: what a player says.
std::string SpokenPlainName(const std::string& name);

// A name as the game draws it, each run of one colour told with its colour: "^1Red^7Fox" reads
// "Red in red, then Fox in white"; blanks alone are "blank"; an empty name reads "empty".
std::string SpokenColoredName(const std::string& name);

// SpokenColoredName in its parts, which joined are its text: each run's characters as read, with
// the run's colour index, and the words between them ("in red, then"), with colour -1.
struct TSpokenPart {
    std::string text;
    int colour = -1;
};
std::vector<TSpokenPart> SpokenColoredParts(const std::string& name);
