// A single-line edit box holding a byte string. Its change event fires once for every change of
// the text, also one made by the program, and never when the text is set to its current value.
// Ctrl+Z undoes and Ctrl+Shift+Z redoes: typing a word at a time, a text set by the program
// (a tool's result, a picked favourite, an insertion) as one step.
// Taking the focus (Tab, a click, the program) keeps the caret and selection where they were:
// GtkEntry would select the whole text, which the next key then replaces.
// Text typed, pasted or dropped in loses the line ends at its end; one that holds a line break
// or a zero byte elsewhere, or that the box has no room for (kMaxDisplayBytes), is refused whole,
// the box left as it was, and OnRefused says why.
#pragma once

#include "platform/ByteText.hpp"
#include "platform/UndoHistory.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <gtkmm/entry.h>
#include <string>
#include <utility>

class TEdit : public Gtk::Entry {
  public:
    TEdit();

    // The text as bytes: whatever SetText stored comes back unchanged until the user edits it.
    std::string Text() const;
    // Replaces the whole text as one step that Undo takes back.
    void SetText(const std::string& bytes);

    // GtkEntry keeps at most this many bytes of display text and silently drops the rest.
    static constexpr std::size_t kMaxDisplayBytes = 65534;
    // The bytes text takes in the box; more than kMaxDisplayBytes cannot be set whole.
    static std::size_t DisplaySize(const std::string& bytes);

    void Undo();
    void Redo();
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // Forgets what could be undone or redone: the text now is where undoing stops.
    void ClearUndo();

    // The caret, or the lower end of the selection, as a byte offset into Text().
    std::size_t SelStart() const;
    // The caret, or the upper end of the selection, as a byte offset into Text().
    std::size_t SelEnd() const;
    // Moves the caret to a byte offset into Text(), dropping any selection.
    void SetCaret(std::size_t byteOffset);

    std::function<void()> OnChange;
    std::function<void(TInsertRefusal)> OnRefused;

  protected:
    void on_changed() override;
    void on_insert_text(const Glib::ustring& text, int* position) override;
    void on_delete_text(int start, int end) override;
    bool on_key_press_event(GdkEventKey* event) override;
    void on_grab_focus() override;

  private:
    // Shows a text, raising the change event once, without recording a step.
    void Show(const std::string& bytes);
    void Step(const TUndoState& state);
    // The selection's ends as character indexes, lower first.
    std::pair<int, int> Selection() const;

    bool settingText_ = false;
    // What a paste deleted (the selection it replaces) before its text was inserted, until the
    // change is over: a refused paste puts it back.
    struct TDeleted {
        int at;
        Glib::ustring text;
    };
    std::optional<TDeleted> deleted_;
    std::string shown_; // the display text at the last change
    TUndoHistory history_;
};
