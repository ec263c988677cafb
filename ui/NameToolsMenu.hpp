// The two name tools in the name box's own right-click menu: "Colour letters in turn" and
// "Remove needless colour codes". Each replaces the box's text as one change.
#pragma once

#include "names/Glyphs.hpp"
#include "widgets/Edit.hpp"

#include <cstddef>
#include <functional>
#include <gtkmm/menu.h>
#include <optional>
#include <string>

// Fills in what a tool did: the new text, and the part to select afterwards (start == end puts
// only the caret there).
struct TToolEdit {
    std::string text;
    std::size_t selStart = 0;
    std::size_t selEnd = 0;
    std::optional<std::size_t> savedBytes; // set by the removal of codes
};

// The tools work on the box's text and selection (byte offsets) and hand the result to apply.
// Blank characters are told apart by how glyphs draw them.
void AddNameTools(Gtk::Menu& menu, TEdit& box, const TGlyphSet& glyphs,
                  const std::function<void(const TToolEdit&)>& apply);

// "Copy as console command": puts the command that sets the box's name in the game's console on
// the clipboard; told gets the status line's words, what was copied or why nothing could be.
void AddConsoleCopy(Gtk::Menu& menu, TEdit& box, const std::function<void(const std::string&)>& told);

// What each tool makes of text with [start, end) selected.
TToolEdit ColorLettersTool(const std::string& text, std::size_t start, std::size_t end,
                           const TBlankChars& blank);
TToolEdit RemoveCodesTool(const std::string& text, std::size_t caret, const TBlankChars& blank);
