/*
 * Holds the waiting text reversed, so the next byte is the last of the string, beside a stack of
 * segments that tell where each stretch came from. The segment lengths must add up to the string's
 * size, since origins are found by those lengths alone; whatever adds or removes bytes therefore
 * changes both. Text goes in and comes off at the top, while repeated copies are slipped in
 * underneath.
 */
#include "gamecfg/CommandBuffer.hpp"

#include <algorithm>

std::vector<TSegment> TBufferImage::Pieces(std::size_t from, std::size_t to) const {
    std::vector<TSegment> pieces;
    std::size_t end = reversed.size();
    for (auto seg = segments.rbegin(); seg != segments.rend() && end > from; ++seg) {
        const std::size_t start = end - seg->left;
        const std::size_t lo = std::max(start, from);
        const std::size_t hi = std::min(end, to);
        if (lo < hi) {
            TSegment piece{hi - lo, seg->origin};
            if (piece.origin.via.empty())
                piece.origin.line += static_cast<std::size_t>(
                    std::count(reversed.begin() + long(hi), reversed.begin() + long(end), '\n'));
            pieces.push_back(std::move(piece));
        }
        end = start;
    }
    std::reverse(pieces.begin(), pieces.end());
    return pieces;
}

int TCommandBuffer::PeekByte() {
    if (image_.reversed.empty())
        return -1;
    Touch(image_.reversed.size() - 1);
    return static_cast<unsigned char>(image_.reversed.back());
}

int TCommandBuffer::GetByte() {
    std::string& bytes = image_.reversed;
    if (bytes.empty())
        return -1;
    Touch(bytes.size() - 1);
    ++work_;
    const char c = bytes.back();
    bytes.pop_back();
    TSegment& top = image_.segments.back();
    if (c == '\n' && top.origin.via.empty())
        ++top.origin.line;
    if (--top.left == 0)
        image_.segments.pop_back();
    return static_cast<unsigned char>(c);
}

long TCommandBuffer::PeekAhead(unsigned long long skip, char* out, std::size_t size) {
    const std::string& bytes = image_.reversed;
    if (skip >= bytes.size())
        return 0;
    const std::size_t n = std::min<std::size_t>(size, bytes.size() - skip);
    // With 10 bytes waiting, skip 2 and size 4, first is 7: bytes 7, 6, 5 and 4 are copied and
    // position 4 is touched.
    const std::size_t first = bytes.size() - 1 - static_cast<std::size_t>(skip);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = bytes[first - i];
    work_ += n;
    Touch(first + 1 - n);
    return static_cast<long>(n);
}

bool TCommandBuffer::Insert(const std::string& text, const TOrigin& origin) {
    std::string& bytes = image_.reversed;
    if (text.size() + 1 + bytes.size() > GameCommandBufferBytes)
        return false;
    work_ += text.size() + 1;
    ++generation_;
    // The line end goes in first, so it comes off after the text and ends its last command.
    bytes.push_back('\n');
    bytes.append(text.rbegin(), text.rend());
    image_.segments.push_back({text.size() + 1, origin});
    peak_ = std::max(peak_, bytes.size());
    return true;
}

void TCommandBuffer::SkipLineEnds() {
    std::string& bytes = image_.reversed;
    while (!bytes.empty() && bytes.back() == '\n') {
        TSegment& top = image_.segments.back();
        std::size_t n = 0;
        // Counting stops at the segment's end because each segment keeps its own line; one used up
        // is dropped and the next looked at.
        while (n < top.left && bytes[bytes.size() - 1 - n] == '\n')
            ++n;
        bytes.resize(bytes.size() - n);
        work_ += n;
        ++generation_; // bytes went without the splitter
        if (top.origin.via.empty())
            top.origin.line += n;
        top.left -= n;
        if (top.left > 0)
            break;
        image_.segments.pop_back();
    }
    Touch(bytes.size());
}

// Copies go in at from, so the original range moves up and runs before them: 3 bytes with times 2
// put 6 below. Unless times is 0, the range must not be empty.
void TCommandBuffer::Repeat(std::size_t from, std::size_t to, std::size_t times) {
    SplitAt(from);
    const std::vector<TSegment> pieces = image_.Pieces(from, to);
    const std::string bytes = image_.reversed.substr(from, to - from);
    std::size_t at = 0;
    // SplitAt has put a segment boundary at from, so the sum lands on it exactly and at becomes
    // the index there.
    for (std::size_t pos = 0; pos < from; pos += image_.segments[at++].left) {
    }
    std::string copies;
    std::vector<TSegment> segs;
    if (bytes.find_first_not_of('\n') == std::string::npos) {
        // Line ends only: no command starts in them, so their lines are never asked for, and one
        // segment holds them all.
        copies.assign(bytes.size() * times, '\n');
        if (times)
            segs.push_back({copies.size(), pieces.front().origin});
    } else {
        for (std::size_t i = 0; i < times; ++i) {
            copies += bytes;
            segs.insert(segs.end(), pieces.begin(), pieces.end());
        }
    }
    work_ += copies.size() + segs.size();
    ++generation_;
    image_.reversed.insert(from, copies);
    image_.segments.insert(image_.segments.begin() + long(at), segs.begin(), segs.end());
    peak_ = std::max(peak_, image_.reversed.size());
}

void TCommandBuffer::SplitAt(std::size_t pos) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < image_.segments.size(); ++i) {
        TSegment& seg = image_.segments[i];
        if (pos > start && pos < start + seg.left) {
            // lower is taken before seg.left shrinks, since Pieces works out positions from the
            // lengths. A segment of 10 split at 4 becomes 4 below and 6 above, the upper part
            // keeping its origin.
            const TSegment lower = image_.Pieces(start, pos).front();
            seg.left = start + seg.left - pos;
            image_.segments.insert(image_.segments.begin() + long(i), lower);
            return;
        }
        start += seg.left;
        if (start >= pos)
            return;
    }
}
