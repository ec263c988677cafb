/*
 * Builds right-click menu items for a name box and works out the edits behind two of them. A click
 * reads the box's text and selection at that moment, turns the selection into byte offsets,
 * computes a TToolEdit and hands it to apply, which has to put it into the box. The console item
 * instead goes from the box's text to the clipboard and reports through told.
 */
#include "ui/NameToolsMenu.hpp"

#include "names/ColorCodes.hpp"
#include "names/ConsoleCommand.hpp"
#include "names/Glyphs.hpp"
#include "names/NameTools.hpp"
#include "platform/ByteText.hpp"

#include <algorithm>
#include <gtkmm/clipboard.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>

TToolEdit ColorLettersTool(const std::string& text, std::size_t start, std::size_t end,
                           const TBlankChars& blank) {
    const TEditedName edited = ColorLettersInTurn(text, start, end, blank);
    return {edited.name, edited.start, edited.end, std::nullopt};
}

// The caret stays in front of the same visible character.
TToolEdit RemoveCodesTool(const std::string& text, std::size_t caret, const TBlankChars& blank) {
    const std::string kept = RemoveNeedlessColorCodes(text, blank);
    // Counts the visible characters in front of the caret. Codes are left out of the count, so it
    // still holds in kept, where some codes are gone.
    std::size_t before = StripColorCodes(text.substr(0, std::min(caret, text.size()))).size();
    TNameScan scan = StartNameScan(kept);
    while (before > 0 && scan.position <= scan.length) {
        if (NextVisibleChar(scan)) {
            ++scan.position;
            --before;
        }
    }
    // The scan counts positions from 1 and has stepped past the last character counted. If kept is
    // "^1ab" and one character stood before the caret, the scan finds a at 3, steps to 4, and the
    // caret goes to offset 3.
    const auto at = static_cast<std::size_t>(scan.position - 1);
    return {kept, at, at, text.size() - kept.size()};
}

namespace {

// Byte offsets of the box's selection, or the caret twice.
std::pair<std::size_t, std::size_t> Selection(TEdit& box) {
    int start = 0, end = 0;
    if (!box.get_selection_bounds(start, end))
        start = end = box.get_position();
    // GTK counts in characters, the tools in bytes. The bounds are sorted first, so start is never
    // behind end.
    const std::string text = box.Text();
    return {ByteOffsetOfChar(text, static_cast<std::size_t>(std::min(start, end))),
            ByteOffsetOfChar(text, static_cast<std::size_t>(std::max(start, end)))};
}

// The menu is the entry's own and destroys its items when it goes.
void AddItem(Gtk::Menu& menu, const char* caption, const std::function<void()>& act) {
    auto* item = Gtk::manage(new Gtk::MenuItem(caption, true));
    item->signal_activate().connect(act);
    item->show();
    menu.append(*item);
}

} // namespace

void AddConsoleCopy(Gtk::Menu& menu, TEdit& box, const std::function<void(const std::string&)>& told) {
    // box is held by reference and must outlive the menu item; told is copied, because the click
    // comes after this function has returned.
    AddItem(menu, "Copy as _console command", [&box, told] {
        std::string command, why;
        if (!ConsoleCommandFor(box.Text(), command, why)) {
            told("Not copied: " + why + ".");
            return;
        }
        // Valid UTF-8 without control characters, so the text is the name's bytes as they are.
        Gtk::Clipboard::get()->set_text(command);
        told("Copied " + command + ": paste it into the game's console (Shift+Insert).");
    });
}

void AddNameTools(Gtk::Menu& menu, TEdit& box, const TGlyphSet& glyphs,
                  const std::function<void(const TToolEdit&)>& apply) {
    auto* separator = Gtk::manage(new Gtk::SeparatorMenuItem());
    separator->show();
    menu.append(*separator);
    AddItem(menu, "Colour letters in _turn", [&box, &glyphs, apply] {
        const auto [start, end] = Selection(box);
        apply(ColorLettersTool(box.Text(), start, end, BlankGlyphs(glyphs)));
    });
    AddItem(menu, "Remove _needless colour codes", [&box, &glyphs, apply] {
        apply(RemoveCodesTool(box.Text(), Selection(box).first, BlankGlyphs(glyphs)));
    });
}
