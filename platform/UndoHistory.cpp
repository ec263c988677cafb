/*
 * Keeps whole texts in states_ with at_ marking the one shown. Edit compares the new text with the
 * shown one to find what was inserted or removed, then either overwrites the current state to
 * extend a run or calls Push for a new step. Undo and Redo only move at_, and they end the run so
 * that later typing cannot overwrite a state already stepped to.
 */
#include "platform/UndoHistory.hpp"

#include <algorithm>

namespace {

// The bytes from and to share at the front and, not overlapping those, at the back.
struct TDiff {
    std::size_t prefix, suffix;
};

TDiff Compare(const std::string& from, const std::string& to) {
    const std::size_t shorter = std::min(from.size(), to.size());
    std::size_t prefix = 0;
    while (prefix < shorter && from[prefix] == to[prefix])
        ++prefix;
    std::size_t suffix = 0;
    // The limit stops a byte from counting twice: from "aa" to "aaa" the prefix is 2 and the
    // suffix 0, leaving one byte inserted.
    while (suffix < shorter - prefix &&
           from[from.size() - 1 - suffix] == to[to.size() - 1 - suffix])
        ++suffix;
    return {prefix, suffix};
}

// Where the caret goes in to after the change from from.
std::size_t ChangeEnd(const std::string& from, const std::string& to) {
    // From "abc" to "ac" the suffix is 1, so the caret lands at 2 - 1 = 1, after the "a".
    return to.size() - Compare(from, to).suffix;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

TUndoHistory::TUndoHistory(const std::string& text) {
    Reset(text);
}

void TUndoHistory::Reset(const std::string& text) {
    states_.assign(1, text);
    at_ = 0;
    run_ = TRun::None;
}

void TUndoHistory::Push(const std::string& text, TRun run, std::size_t runEnd) {
    states_.resize(at_ + 1);
    states_.push_back(text);
    ++at_;
    run_ = run;
    runEnd_ = runEnd;
}

void TUndoHistory::Edit(const std::string& text) {
    // This refers into states_, which Push may reallocate, so it must not be used after a Push.
    const std::string& shown = states_[at_];
    if (text == shown)
        return;
    const TDiff d = Compare(shown, text);
    const std::size_t inserted = text.size() - d.prefix - d.suffix;
    const std::size_t removed = shown.size() - d.prefix - d.suffix;
    const std::size_t at = d.prefix;
    if (inserted == 1 && removed == 0) {
        // The blank itself still joins the word before it; the character after it starts a step.
        const bool newWord = at > 0 && IsBlank(text[at - 1]) && !IsBlank(text[at]);
        if (run_ == TRun::Typing && at == runEnd_ && !newWord) {
            states_[at_] = text;
            runEnd_ = at + 1;
        } else {
            Push(text, TRun::Typing, at + 1);
        }
    } else if (inserted == 0 && removed == 1) {
        // Backspace continues one character to the left, Delete at the same place.
        if (run_ == TRun::Deleting && (at + 1 == runEnd_ || at == runEnd_)) {
            states_[at_] = text;
            // Backspacing "c" from "abc" sets this to 2; removing "b" next has at 1, and 1 + 1
            // matches.
            runEnd_ = at;
        } else {
            Push(text, TRun::Deleting, at);
        }
    } else {
        Push(text, TRun::None, 0);
    }
}

void TUndoHistory::Replace(const std::string& text) {
    if (text != states_[at_])
        Push(text, TRun::None, 0);
    run_ = TRun::None;
}

TUndoState TUndoHistory::Undo() {
    run_ = TRun::None;
    if (!CanUndo())
        return {states_[at_], states_[at_].size()};
    --at_;
    return {states_[at_], ChangeEnd(states_[at_ + 1], states_[at_])};
}

TUndoState TUndoHistory::Redo() {
    run_ = TRun::None;
    if (!CanRedo())
        return {states_[at_], states_[at_].size()};
    ++at_;
    return {states_[at_], ChangeEnd(states_[at_ - 1], states_[at_])};
}
