#include "widgets/Edit.hpp"

#include "widgets/Modifiers.hpp"

#include <gdk/gdkkeysyms.h>

TEdit::TEdit() = default;

std::string TEdit::Text() const {
    return DisplayToBytes(get_text());
}

void TEdit::SetText(const std::string& bytes) {
    const std::string shown = BytesToDisplay(bytes);
    if (shown == get_text().raw()) {
        return;
    }
    Show(bytes);
    // Recorded from the box, not from the argument, as GtkEntry may have cut a text that is too
    // long.
    history_.Replace(Text());
}

void TEdit::Show(const std::string& bytes) {
    // GtkEntry replaces its text by a delete and an insert, each with its own "changed"; the
    // program's change is one change.
    settingText_ = true;
    set_text(BytesToDisplay(bytes));
    settingText_ = false;
    if (OnChange) {
        OnChange();
    }
}

std::size_t TEdit::DisplaySize(const std::string& bytes) {
    return BytesToDisplay(bytes).size();
}

void TEdit::Undo() {
    if (history_.CanUndo())
        Step(history_.Undo());
}

void TEdit::Redo() {
    if (history_.CanRedo())
        Step(history_.Redo());
}

// Uses Show, not SetText, so that undoing records no new step. The caret comes last because its
// offset counts in the restored text.
void TEdit::Step(const TUndoState& state) {
    if (BytesToDisplay(state.text) != get_text().raw())
        Show(state.text);
    SetCaret(state.caret);
}

void TEdit::ClearUndo() {
    history_.Reset(Text());
}

std::pair<int, int> TEdit::Selection() const {
    int start = 0;
    int end = 0;
    if (!const_cast<TEdit*>(this)->get_selection_bounds(start, end)) {
        start = end = get_position();
    }
    return {std::min(start, end), std::max(start, end)};
}

std::size_t TEdit::SelStart() const {
    return ByteOffsetOfChar(Text(), static_cast<std::size_t>(Selection().first));
}

std::size_t TEdit::SelEnd() const {
    return ByteOffsetOfChar(Text(), static_cast<std::size_t>(Selection().second));
}

void TEdit::on_grab_focus() {
    // The entry's own handler selects everything (gtk-entry-select-on-focus); the caret and the
    // selection end as they were, in their direction.
    GtkEntry* entry = gobj();
    const int caret = entry->current_pos;
    const int bound = entry->selection_bound;
    Gtk::Entry::on_grab_focus();
    gtk_editable_select_region(GTK_EDITABLE(entry), bound, caret);
}

void TEdit::SetCaret(std::size_t byteOffset) {
    const int index = static_cast<int>(CharIndexOfByte(Text(), byteOffset));
    select_region(index, index);
    set_position(index);
}

void TEdit::on_changed() {
    deleted_.reset();
    Gtk::Entry::on_changed();
    // A refused paste over a selection deletes it and puts it back: no change in the end.
    const bool same = get_text().raw() == shown_;
    // Updated for program changes too, or the next comparison would use an outdated text.
    shown_ = get_text().raw();
    if (settingText_ || same)
        return;
    history_.Edit(Text());
    if (OnChange) {
        OnChange();
    }
}

bool TEdit::on_key_press_event(GdkEventKey* event) {
    const guint modifiers = HeldModifiers(event->state);
    if (gdk_keyval_to_lower(event->keyval) == GDK_z) {
        if (modifiers == GDK_CONTROL_MASK) {
            Undo();
            return true;
        }
        if (modifiers == (GDK_CONTROL_MASK | GDK_SHIFT_MASK)) {
            Redo();
            return true;
        }
    }
    return Gtk::Entry::on_key_press_event(event);
}

void TEdit::on_delete_text(int start, int end) {
    // Taken before the base class deletes the characters.
    if (!settingText_ && !deleted_)
        deleted_ = TDeleted{start, get_chars(start, end)};
    Gtk::Entry::on_delete_text(start, end);
}

void TEdit::on_insert_text(const Glib::ustring& text, int* position) {
    if (settingText_) {
        Gtk::Entry::on_insert_text(text, position);
        return;
    }
    // Whatever the text replaces is deleted by now.
    const std::size_t held = get_text().bytes();
    const TInsertion taken =
        TakeInsertedText(text.raw(), held < kMaxDisplayBytes ? kMaxDisplayBytes - held : 0);
    if (taken.refused == TInsertRefusal::None) {
        if (!taken.text.empty())
            Gtk::Entry::on_insert_text(taken.text, position);
        return;
    }
    if (deleted_) {
        int at = deleted_->at;
        const TDeleted back = *deleted_;
        Gtk::Entry::on_insert_text(back.text, &at);
        deleted_.reset();
    }
    if (OnRefused)
        OnRefused(taken.refused);
}
