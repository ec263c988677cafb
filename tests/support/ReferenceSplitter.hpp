// The console splitting as Marlix did it byte by byte, before the splitter learned to scan runs
// of ordinary bytes at once: kept only as the reference the fast splitter must match, command for
// command and state for state (nameline_test, nameline_fuzz). Not used by the program.
#pragma once

#include "gamecfg/ConsoleText.hpp"

#include <algorithm>
#include <string>
#include <type_traits>

namespace reference {

inline int RefStep(int b, int next, bool quote, int parity, bool closes) {
    // Quote parity runs over the whole text, so being outside quotes means matching the parity at
    // the command's start. After a line with one stray quote the next command starts at parity 1,
    // and a ";" met at parity 1 ends it.
    const bool even = static_cast<int>(quote) == parity;
    if (closes)
        return even && b == '*' && next == '/' ? 1 : 0;
    if (b == '\n' || b == '\r' || (even && (b == ';' || (b == '/' && next == '/'))))
        return 1;
    return even && b == '/' && next == '*' ? 2 : 0;
}

template <class TBytes> class TSplitter {
  public:
    // The source is held by reference and must outlive the splitter.
    explicit TSplitter(TBytes& bytes, bool startInComment = false)
        : bytes_(bytes), inStar_(startInComment) {}

    bool Next(std::string& text, std::string& tail) {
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
        // Local on purpose of the rules: what is left of a // comment after a cut is read as an
        // ordinary command.
        bool inSlash = false;
        const auto take = [&]() {
            const int c = bytes_.GetByte();
            ++taken_;
            quoteTaken_ ^= c == '"';
            lastTaken_ = c;
            return static_cast<char>(c);
        };
        for (;;) {
            const int c = bytes_.PeekByte();
            if (c <= 0) {
                stopped_ = true;
                stoppedAtNul_ = c == 0;
                // Text without a closing line end is still a command; the following call then
                // returns false.
                return !text.empty();
            }
            // Tested before the next byte is taken, so a command of exactly the greatest length at
            // the end of the text is not marked as cut.
            if (text.size() == MaxCommandBytes) {
                // A read error while looking ahead leaves the comment state unknown, so splitting
                // stops and this command is not handed out.
                if (!Decide(inSlash)) {
                    stopped_ = true;
                    return false;
                }
                // The byte after a full command is dropped into the tail whatever it is, even a
                // quote or a line end.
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

    bool Cut() const { return cut_; }
    bool StoppedAtNul() const { return stoppedAtNul_; }
    bool InComment() const { return inStar_; }
    // After a command was returned, this is true only if the text stopped inside a quoted part;
    // the other endings leave it false.
    bool QuoteOpen() const { return quoteOpen_; }
    bool StartedInComment() const { return startedInStar_; }

  private:
    enum class THit { Break, Star, End };
    // Says that the first hit at or after from lies at at, both counted from the start of the
    // text; quoteAt is the parity just before that byte.
    struct TAhead {
        bool valid = false;
        unsigned long long from = 0;
        unsigned long long at = 0;
        bool quoteAt = false;
        THit hit = THit::End;
    };

    // Finds the first hit from a position on and stores it in scan. False means a read error, and
    // scan is then unchanged.
    bool Ahead(TAhead& scan, bool closes, unsigned long long from,
                  bool quote, int parity) {
        // A scan from 2000 that hit at 9000 also answers for 5000, but not for 9001.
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
            // May read past stop, so a mark that begins just before the old scan's start is still
            // seen.
            const int next = byteAt(pos + 1);
            if (next == -2)
                return false;
            const int hit = RefStep(b, next, closes ? before : quote, parity, closes);
            if (hit) {
                scan = TAhead{true, from, pos, before, hit == 1 ? THit::Break : THit::Star};
                return true;
            }
        }
        // Nothing was hit in the gap, so the old hit now holds from the earlier start too.
        scan.from = from;
        return true;
    }

    // Sets inStar_ to what it will be when the next command starts, as if the scan had run on past
    // the cut. False means a read error.
    bool Decide(bool inSlash) {
        // Text run from a command buffer goes in ahead of what is left: what was scanned before may
        // stand elsewhere now.
        if (std::is_base_of<TByteSource, TBytes>::value)
            events_[0] = events_[1] = closes_[0] = closes_[1] = TAhead();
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

    TBytes& bytes_;
    bool stopped_ = false;
    bool cut_ = false;
    bool stoppedAtNul_ = false;
    bool inStar_ = false;
    bool quoteOpen_ = false;
    bool startedInStar_ = false;
    unsigned long long taken_ = 0;
    bool quoteTaken_ = false;
    int lastTaken_ = -1;
    unsigned long long start_ = 0;
    bool quoteAtStart_ = false;
    unsigned long long horizon_ = 0;
    unsigned long long startHorizon_ = 0;
    int noClose_ = 0;
    int toEnd_ = 0;
    int startNoClose_ = 0;
    int startToEnd_ = 0;
    // One slot for each quote parity at a command's start, since the same bytes can be quoted
    // under one and plain under the other.
    TAhead events_[2];
    TAhead closes_[2];
};

} // namespace reference
