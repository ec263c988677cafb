#include "gamecfg/ConsoleText.hpp"

#include "platform/ByteScan.hpp"
#include "platform/TextFile.hpp"

#include <algorithm>
#include <cstring>
#include <type_traits>


namespace {

// The console compares plain chars, which are signed here, with ' '.
bool IsBlank(char c) {
    return static_cast<signed char>(c) <= ' ';
}

} // namespace

long TStringBytes::PeekAhead(unsigned long long skip, char* out, std::size_t size) const {
    const std::size_t left = bytes_.size() - pos_;
    if (skip >= left)
        return 0;
    const std::size_t n = std::min<std::size_t>(size, left - skip);
    std::memcpy(out, bytes_.data() + pos_ + skip, n);
    return static_cast<long>(n);
}

namespace {

// One step of the console's scan at a byte b (next: the byte after it, -1 at the end) whose
// quote parity, counted from the text's start and b included, is quote; parity is that of the
// command's start. For a scan outside comments (closes false): 1 a line end, a ";" or a "//",
// after which the command ends outside any comment; 2 a "/*". Inside a /* comment: 1 its "*/".
// 0 otherwise.
int Step(int b, int next, bool quote, int parity, bool closes) {
    const bool even = static_cast<int>(quote) == parity;
    if (closes)
        return even && b == '*' && next == '/' ? 1 : 0;
    if (b == '\n' || b == '\r' || (even && (b == ';' || (b == '/' && next == '/'))))
        return 1;
    return even && b == '/' && next == '*' ? 2 : 0;
}

// How many bytes from the start of data[0, size) the scan may take in one go in its state: none
// of them is one it has to look at alone (in a /* comment a quote or a "*", since only a "*/"
// outside quotes ends it; in a // comment a line end; elsewhere also a "/" or a ";", even inside
// quotes). A NUL ends the text. *oddQuotes: whether an odd number of quotes is among them.
// data[0, readable) may be read.
std::size_t OrdinaryRun(const char* data, std::size_t size, std::size_t readable, bool inStar,
                        bool inSlash, bool* oddQuotes) {
    if (inStar) {
        *oddQuotes = false;
        return FindAnyOf<'"', '*', '\0'>(data, size, readable);
    }
    // Control codes other than the line ends stop a run too, to be taken alone: rare, and the low
    // ones are found with one comparison.
    if (inSlash)
        return FindLowOrAnyOfCountingQuotes<>(data, size, readable, oddQuotes);
    return FindLowOrAnyOfCountingQuotes<'/', ';'>(data, size, readable, oddQuotes);
}

} // namespace

template <class TBytes>
bool TBasicCommandSplitter<TBytes>::Ahead(TAhead& scan, bool closes, unsigned long long from,
                                          bool quote, int parity) {
    if (scan.valid && scan.from <= from && from <= scan.at)
        return true;
    // Bytes already scanned up to scan.from need not be scanned again.
    const bool extend = scan.valid && from < scan.from;
    const unsigned long long stop = extend ? scan.from : ~0ULL;
    char block[4096];
    unsigned long long blockAt = from;
    long blockSize = 0;
    const auto byteAt = [&](unsigned long long pos) -> int {
        if (pos < blockAt || pos >= blockAt + static_cast<unsigned long long>(blockSize)) {
            blockAt = pos;
            blockSize = bytes_.PeekAhead(pos - taken_, block, sizeof block);
            if (blockSize <= 0)
                return blockSize < 0 ? -2 : -1;
        }
        const int b = static_cast<unsigned char>(block[pos - blockAt]);
        return b == 0 ? -1 : b; // the game's text ends at a NUL
    };
    unsigned long long pos = from;
    for (; pos < stop; ++pos) {
        const int b = byteAt(pos);
        if (b == -2)
            return false;
        if (b < 0) {
            scan = TAhead{true, from, pos, quote, THit::End};
            return true;
        }
        const bool before = quote;
        quote ^= b == '"';
        const int next = byteAt(pos + 1);
        if (next == -2)
            return false;
        const int hit = Step(b, next, closes ? before : quote, parity, closes);
        if (hit) {
            scan = TAhead{true, from, pos, before, hit == 1 ? THit::Break : THit::Star};
            return true;
        }
    }
    scan.from = from;
    return true;
}

template <class TBytes> bool TBasicCommandSplitter<TBytes>::Decide(bool inSlash) {
    // Text run from a command buffer goes in ahead of what is left: what was scanned before
    // then may stand elsewhere now.
    if constexpr (std::is_base_of<TByteSource, TBytes>::value) {
        if (bytes_.Generation() != aheadGeneration_) {
            events_[0] = events_[1] = closes_[0] = closes_[1] = TAhead();
            aheadGeneration_ = bytes_.Generation();
        }
    }
    const int parity = quoteAtStart_;
    const auto needs = [&](unsigned long long until) { horizon_ = std::max(horizon_, until); };
    if (inSlash) {
        inStar_ = false; // a line end or the end of the text ends the scan
        return true;
    }
    unsigned long long from = taken_;
    bool quote = quoteTaken_;
    if (!inStar_) {
        TAhead& scan = events_[parity];
        if (!Ahead(scan, false, from, quote, parity))
            return false;
        if (scan.hit == THit::End) {
            toEnd_ |= 1 << parity;
            needs(scan.at);
        } else {
            needs(scan.at + 2);
        }
        if (scan.hit != THit::Star) {
            inStar_ = false;
            return true;
        }
        from = scan.at + 1; // "/*/" is closed by its own "*"
        quote = scan.quoteAt;
    }
    TAhead& scan = closes_[parity];
    if (!Ahead(scan, true, from, quote, parity))
        return false;
    inStar_ = scan.hit == THit::End;
    if (inStar_)
        noClose_ |= 1 << parity;
    else
        needs(scan.at + 2);
    return true;
}

template <class TBytes>
bool TBasicCommandSplitter<TBytes>::Next(std::string& text, std::string& tail) {
    text.clear();
    tail.clear();
    cut_ = false;
    if (stopped_)
        return false;
    start_ = taken_;
    quoteAtStart_ = quoteTaken_;
    startHorizon_ = horizon_;
    startNoClose_ = noClose_;
    startToEnd_ = toEnd_;
    startedInStar_ = inStar_;
    quoteOpen_ = false;
    bool inSlash = false;
    const auto take = [&]() {
        const int c = bytes_.GetByte();
        ++taken_;
        quoteTaken_ ^= c == '"';
        lastTaken_ = c;
        return static_cast<char>(c);
    };
    for (;;) {
        // Runs of bytes that change nothing go in whole where the bytes come in buffers.
        if constexpr (!std::is_base_of<TByteSource, TBytes>::value) {
            const char* data = nullptr;
            const std::size_t room = MaxCommandBytes - text.size();
            const std::size_t buffered = room ? bytes_.Buffered(data) : 0;
            const std::size_t size = std::min(buffered, room);
            bool oddQuotes = false;
            const std::size_t run =
                size ? OrdinaryRun(data, size, buffered, inStar_, inSlash, &oddQuotes) : 0;
            if (run) {
                text.append(data, run);
                bytes_.Take(run);
                taken_ += run;
                lastTaken_ = static_cast<unsigned char>(data[run - 1]);
                quoteTaken_ ^= oddQuotes;
                quoteOpen_ ^= oddQuotes;
            }
            // The two bytes that end most runs are taken here too: a quote, which only turns the
            // quote state, and a line end outside a /* comment, which ends the command.
            if (run < size) {
                const char c = data[run];
                const bool lineEnd = (c == '\n' || c == '\r') && !inStar_;
                if (c == '"' || lineEnd) {
                    bytes_.Take(1);
                    ++taken_;
                    lastTaken_ = static_cast<unsigned char>(c);
                    if (lineEnd) {
                        tail.push_back(c);
                        quoteOpen_ = false;
                        return true;
                    }
                    quoteTaken_ = !quoteTaken_;
                    quoteOpen_ = !quoteOpen_;
                    text.push_back(c);
                    continue;
                }
            }
            if (run)
                continue;
        }
        const int c = bytes_.PeekByte();
        if (c <= 0) {
            stopped_ = true;
            stoppedAtNul_ = c == 0;
            return !text.empty();
        }
        if (text.size() == MaxCommandBytes) {
            if (!Decide(inSlash)) {
                stopped_ = true;
                return false;
            }
            tail.push_back(take());
            quoteOpen_ = false;
            cut_ = true;
            return true;
        }
        const char ch = take();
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
                tail.push_back(take());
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

namespace {

// Whether bytes from from on, scanned inside a /* comment of a command whose start has quote
// parity parity (quote: the parity before bytes[from]), hold a "*/" that closes it.
bool FindsClose(const std::string& bytes, std::size_t from, bool quote, int parity) {
    for (std::size_t i = from; i < bytes.size(); ++i) {
        const int next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : -1;
        if (Step(static_cast<unsigned char>(bytes[i]), next, quote, parity, true))
            return true;
        quote ^= bytes[i] == '"';
    }
    return false;
}

// Whether the scan outside comments over bytes ends outside one: at a line end, ";" or "//", at a
// "/*" that a later "*/" closes, or at the end of bytes.
bool EndsOutsideComment(const std::string& bytes, bool quote, int parity) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool before = quote;
        quote ^= bytes[i] == '"';
        const int next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : -1;
        const int hit = Step(static_cast<unsigned char>(bytes[i]), next, quote, parity, false);
        if (hit == 1)
            return true;
        if (hit == 2)
            return FindsClose(bytes, i + 1, before, parity);
    }
    return true;
}

} // namespace

template <class TBytes>
bool TBasicCommandSplitter<TBytes>::KeepsEarlierCuts(std::size_t begin, std::size_t end,
                                                     const std::string& replacement,
                                                     const std::string& text,
                                                     const std::string& tail) const {
    if (start_ + begin < startHorizon_)
        return false;
    if (!noClose_)
        return true;
    // A cut that found no "*/" of its parity after it must still find none: the quotes before the
    // bytes after the change keep their parity, and the new bytes bring no such "*/".
    const auto quotes = [](const std::string& s, std::size_t from, std::size_t to) {
        return std::count(s.begin() + from, s.begin() + to, '"') % 2 != 0;
    };
    if (quotes(text, begin, end) != quotes(replacement, 0, replacement.size()))
        return false;
    std::string around = begin > 0 ? text.substr(begin - 1, 1) : std::string();
    around += replacement;
    if (end < text.size())
        around += text[end];
    else if (!tail.empty())
        around += tail[0];
    const bool quote = quoteAtStart_ ^ quotes(text, 0, begin > 0 ? begin - 1 : 0);
    for (int parity = 0; parity < 2; ++parity)
        if ((noClose_ & (1 << parity)) && FindsClose(around, 0, quote, parity))
            return false;
    return true;
}

template <class TBytes>
bool TBasicCommandSplitter<TBytes>::KeepsCutsWithAdded(const std::string& added) const {
    // The last byte read may pair with the first one added.
    std::string bytes = lastTaken_ > 0 ? std::string(1, static_cast<char>(lastTaken_)) : "";
    const bool quote = quoteTaken_ ^ (lastTaken_ == '"');
    bytes += added;
    for (int parity = 0; parity < 2; ++parity) {
        if ((noClose_ & (1 << parity)) && FindsClose(bytes, 0, quote, parity))
            return false;
        if ((toEnd_ & (1 << parity)) && !EndsOutsideComment(bytes, quote, parity))
            return false;
    }
    return true;
}

template class TBasicCommandSplitter<TLineReader>;
template class TBasicCommandSplitter<TStringBytes>;
template class TBasicCommandSplitter<TByteSource>;

std::vector<TToken> Tokenize(const std::string& command) {
    std::vector<TToken> tokens;
    tokens.reserve(4); // most commands: a command, a setting and its value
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
