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
};

// Splits the bytes of TBytes (TLineReader, TStringBytes or TByteSource) into commands.
template <class TBytes> class TBasicCommandSplitter {
  public:
    explicit TBasicCommandSplitter(TBytes& bytes) : bytes_(bytes) {}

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
    // quotes stands in it (the console then does not see a "*/").
    bool InComment() const { return inStar_; }
    bool QuoteOpen() const { return quoteOpen_; }

  private:
    TBytes& bytes_;
    bool stopped_ = false;
    bool cut_ = false;
    bool stoppedAtNul_ = false;
    bool inStar_ = false;
    bool quoteOpen_ = false;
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
