// Records every box shown through ShowMessageBox or AskMessageBox instead of showing it, for the
// lifetime of the recorder. Questions are answered from answers, in order; once those run out,
// with the last button (the one that changes nothing).
#pragma once

#include "common/MessageBoxes.hpp"

#include <deque>
#include <ostream>
#include <string>
#include <vector>

struct TRecordedBox {
    std::string caption;
    std::string text;
    TMsgKind kind;
    TStringList buttons{}; // not compared: a test of a question checks them on their own
    bool operator==(const TRecordedBox& o) const {
        return caption == o.caption && text == o.text && kind == o.kind;
    }
};

inline std::ostream& operator<<(std::ostream& os, const TRecordedBox& b) {
    const char* kind = b.kind == TMsgKind::Warning ? "warning"
                       : b.kind == TMsgKind::Error ? "error"
                                                   : "information";
    return os << "{\"" << b.caption << "\", \"" << b.text << "\", " << kind << "}";
}

class TMessageRecorder {
  public:
    TMessageRecorder()
        : previous_(SetMessagePresenter([this](const std::string& c, const std::string& t,
                                               TMsgKind k, const TStringList& buttons) {
              boxes.push_back({c, t, k, buttons});
              if (buttons.size() < 2 || answers.empty())
                  return static_cast<int>(buttons.size()) - 1;
              const int answer = answers.front();
              answers.pop_front();
              return answer;
          })) {}
    ~TMessageRecorder() { SetMessagePresenter(previous_); }
    TMessageRecorder(const TMessageRecorder&) = delete;
    TMessageRecorder& operator=(const TMessageRecorder&) = delete;

    std::vector<TRecordedBox> boxes;
    std::deque<int> answers; // button indexes for the questions to come

  private:
    TMessagePresenter previous_;
};
