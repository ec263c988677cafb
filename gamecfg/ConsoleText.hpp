// How the game's console cuts the text of a config file into commands, and a command into tokens.
// The game runs its config file through these rules, so reading them the same way finds exactly
// the commands it runs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class TLineReader;

// The longest command the console runs in one piece: a longer one is cut after this many bytes,
// the next byte is dropped, and what follows is read as a new command.
constexpr std::size_t MaxCommandBytes = 1023;

// The bytes of a string, handed out as TLineReader hands out those of a file.
class TStringBytes {
  public:
    explicit TStringBytes(const std::string& bytes) : bytes_(bytes) {}
    int PeekByte() const {
        return pos_ < bytes_.size() ? static_cast<unsigned char>(bytes_[pos_]) : -1;
    }
    int GetByte() { return pos_ < bytes_.size() ? static_cast<unsigned char>(bytes_[pos_++]) : -1; }
    long PeekAhead(unsigned long long skip, char* out, std::size_t size) const;
    std::size_t Buffered(const char*& data) const {
        data = bytes_.data() + pos_;
        return bytes_.size() - pos_;
    }
    void Take(std::size_t n) { pos_ += n; }

  private:
    const std::string& bytes_;
    std::size_t pos_ = 0;
};

// Bytes from a source that may grow while it is read, such as the game's command buffer.
class TByteSource {
  public:
    virtual ~TByteSource() = default;
    virtual int PeekByte() = 0;
    virtual int GetByte() = 0;
    // As TLineReader::PeekAhead, over the bytes the source holds now.
    virtual long PeekAhead(unsigned long long skip, char* out, std::size_t size) = 0;
    // Changes each time bytes go in ahead of those left, which moves what was looked at ahead.
    virtual unsigned long long Generation() const = 0;
};

// Splits the bytes of TBytes (TLineReader, TStringBytes or TByteSource) into commands.
//
// The console scans a command from its start, counting quotes afresh, to its real end: a line end
// or ";" outside a comment, the "*/" that closes a /* comment, the end of the text. It runs at most
// MaxCommandBytes of it, drops the next byte and reads on from there in the comment state that
// scan ended in. So where a command is cut, how the text after the cut is read depends on bytes
// further on; the splitter looks ahead for them (at most once per byte and kind of scan) and keeps
// what the answer depended on, so that a rewrite can tell whether a change keeps it.
template <class TBytes> class TBasicCommandSplitter {
  public:
    // startInComment: the bytes start inside a /* comment, as a piece after a cut may.
    explicit TBasicCommandSplitter(TBytes& bytes, bool startInComment = false)
        : bytes_(bytes), inStar_(startInComment) {}

    // The next command: text is what the console runs, tail the bytes it drops after it (a line
    // end or ";", the "/" that closes a /* comment, the byte after MaxCommandBytes). The texts and
    // tails of all commands, in order, are the bytes read. False once reading stops: at the end
    // of the bytes, after a read error (see the reader's Error()), or at a NUL byte, where the
    // game's reading of the file ends; the NUL and what follows are then left unread.
    bool Next(std::string& text, std::string& tail);

    // Whether the last command was cut after MaxCommandBytes; its tail is then the dropped byte.
    bool Cut() const { return cut_; }
    bool StoppedAtNul() const { return stoppedAtNul_; }
    // Whether the bytes read so far end inside a /* comment, and whether an odd number of double
    // quotes stands in the command since its start (the console then does not see a "*/").
    bool InComment() const { return inStar_; }
    bool QuoteOpen() const { return quoteOpen_; }
    // Whether the last command started inside a /* comment (a piece after a cut).
    bool StartedInComment() const { return startedInStar_; }

    // Whether the console would cut everything before the last command as it did if bytes
    // [begin, end) of the last command were replacement instead: no earlier cut looked at those
    // bytes, and none that found no "*/" after it would find one. The last command's own cut, if
    // any, is the caller's to judge.
    bool KeepsEarlierCuts(std::size_t begin, std::size_t end, const std::string& replacement,
                          const std::string& text, const std::string& tail) const;
    // A rewrite ended the last command before the console's limit, or kept its cut only where the
    // dropped byte is a line end: what that cut depended on no longer counts.
    void ForgetLastCut() {
        horizon_ = startHorizon_;
        noClose_ = startNoClose_;
        toEnd_ = startToEnd_;
    }
    // Whether every cut made so far would come out the same with bytes added after all bytes read
    // (where reading stopped).
    bool KeepsCutsWithAdded(const std::string& added) const;

  private:
    enum class THit { Break, Star, End };
    // A scan ahead of the bytes taken, for one class of quote parity, kept between cuts: the
    // first hit at or after from is at (End when there is none), and from..at was scanned.
    struct TAhead {
        bool valid = false;
        unsigned long long from = 0;
        unsigned long long at = 0;
        bool quoteAt = false; // parity of all quotes before at
        THit hit = THit::End;
    };
    bool Decide(bool inSlash);
    bool Ahead(TAhead& scan, bool closes, unsigned long long from, bool quote, int parity);

    TBytes& bytes_;
    bool stopped_ = false;
    bool cut_ = false;
    bool stoppedAtNul_ = false;
    bool inStar_ = false;
    bool quoteOpen_ = false;
    bool startedInStar_ = false;
    unsigned long long taken_ = 0;   // bytes taken so far
    bool quoteTaken_ = false;        // parity of the quotes among them
    int lastTaken_ = -1;
    unsigned long long start_ = 0;   // where the last command starts
    bool quoteAtStart_ = false;      // parity of the quotes before it
    // What the cuts so far depended on: the bytes before horizon_ (before the last command's own
    // cut: startHorizon_), that no "*/" of a parity in noClose_ follows, and that nothing but a
    // line end or the end follows for a parity in toEnd_.
    unsigned long long horizon_ = 0;
    unsigned long long startHorizon_ = 0;
    int noClose_ = 0;
    int toEnd_ = 0;
    int startNoClose_ = 0;
    int startToEnd_ = 0;
    TAhead events_[2];
    TAhead closes_[2];
    unsigned long long aheadGeneration_ = 0; // of a TByteSource, when events_ and closes_ were found
};

using TCommandSplitter = TBasicCommandSplitter<TLineReader>;
extern template class TBasicCommandSplitter<TLineReader>;
extern template class TBasicCommandSplitter<TStringBytes>;
extern template class TBasicCommandSplitter<TByteSource>;

// One token of a command and the bytes [begin, end) of the command it came from, quotes included.
struct TToken {
    std::size_t begin;
    std::size_t end;
    std::string text;
};

// The tokens of one command: blanks (every byte up to 32, and the bytes above 127, which the
// console takes for blanks too) separate them, "..." is one token, // and /* */ are comments.
std::vector<TToken> Tokenize(const std::string& command);
