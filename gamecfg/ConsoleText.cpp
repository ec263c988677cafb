#include "gamecfg/ConsoleText.hpp"

#include "platform/TextFile.hpp"

namespace {

// The console compares plain chars, which are signed here, with ' '.
bool IsBlank(char c) {
    return static_cast<signed char>(c) <= ' ';
}

} // namespace

template <class TBytes>
bool TBasicCommandSplitter<TBytes>::Next(std::string& text, std::string& tail) {
    text.clear();
    tail.clear();
    cut_ = false;
    if (stopped_)
        return false;
    // Every command starts outside quotes and comments, so each way out of the loop but the end
    // of the text leaves inStar_ and quoteOpen_ false.
    bool inSlash = false;
    for (;;) {
        const int c = bytes_.PeekByte();
        if (c <= 0) {
            stopped_ = true;
            stoppedAtNul_ = c == 0;
            return !text.empty();
        }
        if (text.size() == MaxCommandBytes) {
            tail.push_back(static_cast<char>(bytes_.GetByte()));
            inStar_ = quoteOpen_ = false;
            cut_ = true;
            return true;
        }
        const char ch = static_cast<char>(bytes_.GetByte());
        if (ch == '"')
            quoteOpen_ = !quoteOpen_;
        if (!quoteOpen_) {
            const int next = bytes_.PeekByte();
            if (!inStar_ && ch == '/' && next == '/') {
                inSlash = true;
            } else if (!inSlash && ch == '/' && next == '*') {
                inStar_ = true;
            } else if (inStar_ && ch == '*' && next == '/') {
                inStar_ = false;
                text.push_back(ch);
                tail.push_back(static_cast<char>(bytes_.GetByte()));
                return true;
            }
            if (!inSlash && !inStar_ && ch == ';') {
                tail.push_back(ch);
                return true;
            }
        }
        if (!inStar_ && (ch == '\n' || ch == '\r')) {
            tail.push_back(ch);
            quoteOpen_ = false;
            return true;
        }
        text.push_back(ch);
    }
}

template class TBasicCommandSplitter<TLineReader>;
template class TBasicCommandSplitter<TStringBytes>;
template class TBasicCommandSplitter<TByteSource>;

std::vector<TToken> Tokenize(const std::string& command) {
    std::vector<TToken> tokens;
    const std::size_t n = command.size();
    const auto at = [&](std::size_t i) { return i < n ? command[i] : '\0'; };
    std::size_t i = 0;
    for (;;) {
        // Blanks and comments before the next token.
        for (;;) {
            while (i < n && IsBlank(command[i]))
                ++i;
            if (i == n || (command[i] == '/' && at(i + 1) == '/'))
                return tokens;
            if (command[i] != '/' || at(i + 1) != '*')
                break;
            const std::size_t close = command.find("*/", i);
            if (close == std::string::npos)
                return tokens;
            i = close + 2;
        }
        TToken token{i, i, {}};
        if (command[i] == '"') {
            const std::size_t close = command.find('"', i + 1);
            const std::size_t stop = close == std::string::npos ? n : close;
            token.text = command.substr(i + 1, stop - i - 1);
            i = close == std::string::npos ? n : close + 1;
        } else {
            while (i < n && !IsBlank(command[i]) && command[i] != '"' &&
                   !(command[i] == '/' && (at(i + 1) == '/' || at(i + 1) == '*')))
                ++i;
            token.text = command.substr(token.begin, i - token.begin);
        }
        token.end = i;
        tokens.push_back(std::move(token));
    }
}
