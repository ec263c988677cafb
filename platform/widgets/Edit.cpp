/*
 * An entry whose callers deal in bytes while GTK deals in display characters. Text and SetText
 * convert the content, SelStart and SetCaret convert positions, and settingText_ holds back
 * on_changed so that SetText reports one change.
 */
#include "platform/widgets/Edit.hpp"

#include "platform/widgets/ByteText.hpp"

TEdit::TEdit() = default;

std::string TEdit::Text() const {
    return DisplayToBytes(get_text());
}

void TEdit::SetText(const std::string& bytes) {
    const std::string shown = BytesToDisplay(bytes);
    if (shown == get_text().raw()) {
        return;
    }
    // GtkEntry replaces its text by a delete and an insert, each with its own "changed"; the
    // program's change is one change.
    settingText_ = true;
    set_text(shown);
    settingText_ = false;
    if (OnChange) {
        OnChange();
    }
}

// Counts UTF-8 bytes, not characters: a lone byte 0xFF becomes a four-byte escape character, so
// its size is 4.
std::size_t TEdit::DisplaySize(const std::string& bytes) {
    return BytesToDisplay(bytes).size();
}

std::size_t TEdit::SelStart() const {
    int start = 0;
    int end = 0;
    // Without a selection, the caret position serves as both ends.
    if (!const_cast<TEdit*>(this)->get_selection_bounds(start, end)) {
        start = end = get_position();
    }
    return ByteOffsetOfChar(Text(), static_cast<std::size_t>(std::min(start, end)));
}

void TEdit::SetCaret(std::size_t byteOffset) {
    const int index = static_cast<int>(CharIndexOfByte(Text(), byteOffset));
    select_region(index, index);
    set_position(index);
}

void TEdit::on_changed() {
    Gtk::Entry::on_changed();
    if (!settingText_ && OnChange) {
        OnChange();
    }
}
