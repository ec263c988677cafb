// Two edits players make to colourful names: colouring letters one after another, and dropping
// the codes that change nothing shown, so that more of the name fits the bytes a server keeps.
#pragma once

#include <array>
#include <cstddef>
#include <string>

// blank[c]: byte c draws the same in every colour, so no code needs to colour it.
using TBlankChars = std::array<bool, 256>;

// The characters the game's font leaves empty: 5, 12, 14, 15, 22, 27 and the space.
TBlankChars GameBlankChars();

struct TEditedName {
    std::string name;
    // The edited part: the old selection with its new codes, or the whole name.
    std::size_t start = 0;
    std::size_t end = 0;
};

// Gives every visible non-blank character of name's bytes [start, end) the next of ^1 .. ^8, in
// turn, starting with ^1; an empty range means the whole name. A range that cuts a code in two
// takes in the whole code. Codes inside the range are replaced; after it, the colour in force is
// what it was, a code being put back where the rest of the name needs it.
TEditedName ColorLettersInTurn(const std::string& name, std::size_t start, std::size_t end,
                               const TBlankChars& blank);

// name without the colour codes that change nothing: a code another one follows before any
// visible character, a code before only blanks or at the end, a repeat of the colour in force,
// a leading ^7. Every visible character keeps its byte and (blanks aside) its colour, no caret
// joins a digit into a new code, and blanks keep how a server counts them (leading ones and runs
// of more than three are cut, codes ending a run), so the name shows exactly as before.
std::string RemoveNeedlessColorCodes(const std::string& name, const TBlankChars& blank);
