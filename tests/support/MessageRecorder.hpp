// Records every ShowMessageBox call instead of showing it, for the lifetime of the recorder.
#pragma once

#include "common/uCommon.hpp"

#include <ostream>
#include <string>
#include <vector>

struct TRecordedBox {
    std::string caption;
    std::string text;
    TMsgKind kind;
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
                                               TMsgKind k) { boxes.push_back({c, t, k}); })) {}
    ~TMessageRecorder() { SetMessagePresenter(previous_); }
    TMessageRecorder(const TMessageRecorder&) = delete;
    TMessageRecorder& operator=(const TMessageRecorder&) = delete;

    std::vector<TRecordedBox> boxes;

private:
    TMessagePresenter previous_;
};
