// The undo and redo history of a one-line text box, as whole texts: typing is kept in words and
// deleting in runs, and a text replaced as a whole is one step.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct TUndoState {
    std::string text;
    std::size_t caret; // byte offset: right after the part that changed
};

class TUndoHistory {
  public:
    explicit TUndoHistory(const std::string& text = {});

    // Starts over from text, with nothing to undo or redo.
    void Reset(const std::string& text);
    // The user changed the text. One character typed right after the last one typed joins the
    // word being typed, unless it starts a new word (a non-blank after a blank); one character
    // deleted next to the last one deleted joins that deletion. Anything else is a step of its
    // own. A new step drops whatever could be redone.
    void Edit(const std::string& text);
    // The whole text replaced at once, by the program or a tool: always one step of its own.
    void Replace(const std::string& text);

    bool CanUndo() const { return at_ > 0; }
    bool CanRedo() const { return at_ + 1 < states_.size(); }
    // Steps back or forward and returns the text to show, with the caret where the change was.
    // With nothing to undo or redo it returns the current text unchanged.
    TUndoState Undo();
    TUndoState Redo();

  private:
    enum class TRun { None, Typing, Deleting };
    void Push(const std::string& text, TRun run, std::size_t runEnd);

    std::vector<std::string> states_; // states_[at_] is the text shown
    std::size_t at_ = 0;
    TRun run_ = TRun::None;
    std::size_t runEnd_ = 0; // where the next typed or deleted character continues the run
};
