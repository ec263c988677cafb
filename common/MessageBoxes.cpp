/*
 * Both boxes end in one process-wide presenter slot: asking calls what is installed there, or
 * prints to standard error when the slot is empty.
 */
#include "common/MessageBoxes.hpp"

#include <cstdio>
#include <utility>

namespace {

const char* KindName(TMsgKind kind) {
    switch (kind) {
    case TMsgKind::Warning:
        return "warning";
    case TMsgKind::Error:
        return "error";
    case TMsgKind::Information:
        break;
    }
    return "information";
}

// A function-local static is built on first use, so even another file's static initialiser can
// install a presenter.
TMessagePresenter& Presenter() {
    static TMessagePresenter presenter;
    return presenter;
}

} // namespace

void ShowMessageBox(const std::string& caption, const std::string& text, TMsgKind kind) {
    AskMessageBox(caption, text, kind, {"OK"});
}

int AskMessageBox(const std::string& caption, const std::string& text, TMsgKind kind,
                  const TStringList& buttons) {
    const int last = buttons.empty() ? 0 : static_cast<int>(buttons.size()) - 1;
    if (Presenter()) {
        const int answer = Presenter()(caption, text, kind, buttons);
        // With three buttons last is 2, so an answer of -1 or 3 comes back as 2.
        return answer >= 0 && answer <= last ? answer : last;
    }
    std::fprintf(stderr, "marlix: %s (%s): %s\n", caption.c_str(), KindName(kind), text.c_str());
    return last;
}

TMessagePresenter SetMessagePresenter(TMessagePresenter presenter) {
    return std::exchange(Presenter(), std::move(presenter));
}
