// The game's command buffer as the start-up chain reader runs it: text goes in whole in front of
// what waits, or not at all when it would overflow; commands come off the front. Every byte put
// in, taken or looked at counts as work, and the buffer knows which of its bytes played a part
// in what ran since a given moment, so that a run that goes round can be found and jumped.
#pragma once

#include "gamecfg/ConsoleText.hpp"

#include <cstddef>
#include <string>
#include <vector>

// The game's command buffer: a file or vstr text goes in whole with one byte more, in front of
// what is still waiting, or not at all when the sum would pass this ("Cbuf_InsertText
// overflowed"). This is also what stops a file that runs itself: each round leaves a line end
// more behind.
constexpr std::size_t GameCommandBufferBytes = 128 * 1024;

// Where a run of the command buffer's bytes came from.
struct TOrigin {
    int file = -1;        // index into the chain's file list
    std::size_t line = 1; // of the next byte, for a file's own text
    std::string via;      // non-empty: a setting's text, run by the vstr at file, line
    bool operator==(const TOrigin& o) const {
        return file == o.file && line == o.line && via == o.via;
    }
};

struct TSegment {
    std::size_t left;
    TOrigin origin;
    bool operator==(const TSegment& o) const { return left == o.left && origin == o.origin; }
};

// The bytes of a command buffer, last byte to run first, and the runs they came from, first run
// to run last.
struct TBufferImage {
    std::string reversed;
    std::vector<TSegment> segments;

    // The runs of bytes [from, to), as segments of their own, first to run last: a run that
    // starts below the top of its segment starts at the line its segment reaches there.
    std::vector<TSegment> Pieces(std::size_t from, std::size_t to) const;
};

// The buffer, kept reversed so that text goes in at the front and commands come off it in time
// proportional to their length. Every byte put in, taken or looked at adds one to work. Since the
// last Watch, it keeps the lowest position looked at (the bytes below it played no part in what
// ran) and the largest size it reached.
class TCommandBuffer : public TByteSource {
  public:
    explicit TCommandBuffer(std::size_t& work) : work_(work) {}

    int PeekByte() override;
    int GetByte() override;
    long PeekAhead(unsigned long long skip, char* out, std::size_t size) override;
    unsigned long long Generation() const override { return generation_; }

    // False, inserting nothing, where the game's buffer would overflow.
    bool Insert(const std::string& text, const TOrigin& origin);
    // Takes the line ends on top, as the console would run them: as empty commands.
    void SkipLineEnds();
    // Puts times copies of bytes [from, to) in below them, each with the origins they have.
    void Repeat(std::size_t from, std::size_t to, std::size_t times);

    void Watch() {
        low_ = image_.reversed.size();
        peak_ = image_.reversed.size();
    }
    std::size_t Low() const { return low_; }
    std::size_t Peak() const { return peak_; }

    bool Empty() const { return image_.reversed.empty(); }
    const TBufferImage& Image() const { return image_; }
    // Where the next byte comes from.
    TOrigin Next() const {
        return image_.segments.empty() ? TOrigin() : image_.segments.back().origin;
    }

  private:
    void Touch(std::size_t pos) { low_ = pos < low_ ? pos : low_; }
    // Makes a segment start at pos.
    void SplitAt(std::size_t pos);

    std::size_t& work_;
    TBufferImage image_;
    std::size_t low_ = 0;
    std::size_t peak_ = 0;
    unsigned long long generation_ = 0;
};
