// A single-line edit box holding a byte string. Its change event fires once for every change of
// the text, also one made by the program, and never when the text is set to its current value.
// Ctrl+Z undoes and Ctrl+Shift+Z redoes: typing a word at a time, a text set by the program
// (a tool's result, a picked favourite) as one step.
#pragma once

#include "platform/UndoHistory.hpp"

#include <cstddef>
#include <functional>
#include <gtkmm/entry.h>
#include <string>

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
    // Moves the caret to a byte offset into Text(), dropping any selection.
    void SetCaret(std::size_t byteOffset);

    std::function<void()> OnChange;

  protected:
    void on_changed() override;
    bool on_key_press_event(GdkEventKey* event) override;

  private:
    // Shows a text, raising the change event once, without recording a step.
    void Show(const std::string& bytes);
    void Step(const TUndoState& state);

    bool settingText_ = false;
    TUndoHistory history_;
};
