// Streaming text over a file descriptor. The reader hands out bytes one by one through a buffer, so
// a parser keeps no more of a line than it needs, however long the line. Every status is an errno
// value, 0 for success.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

class TLineReader {
  public:
    explicit TLineReader(int fd, std::size_t bufferSize = 64 * 1024);

    int Error() const { return error_; }

    // The next byte (0 to 255) without taking it; -1 at the end of the file or after a read error.
    int PeekByte() {
        return pos_ < len_ || Fill() ? static_cast<unsigned char>(buffer_[pos_]) : -1;
    }
    // The next byte, taken; -1 as for PeekByte.
    int GetByte() {
        const int c = PeekByte();
        if (c >= 0)
            ++pos_;
        return c;
    }
    // The bytes buffered and not yet taken, refilled when there are none: their count (0 at the
    // end of the file or after a read error), data pointing at them. Take(n) takes n of them.
    std::size_t Buffered(const char*& data) {
        if (pos_ >= len_ && !Fill())
            return 0;
        data = buffer_.data() + pos_;
        return len_ - pos_;
    }
    void Take(std::size_t n) { pos_ += n; }
    // Up to size bytes that follow the next skip bytes not yet taken, copied to out without
    // taking anything: the count, 0 at the end of the file, -1 after a read error (see Error()).
    // Past the buffer it reads the file at an offset, so the file must be seekable.
    long PeekAhead(unsigned long long skip, char* out, std::size_t size);

  private:
    bool Fill();

    int fd_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool eof_ = false;
    int error_ = 0;
};

class TLineWriter {
  public:
    explicit TLineWriter(int fd, std::size_t bufferSize = 64 * 1024);

    // Writes line and one LF. Returns false once any write has failed (see Error()).
    bool WriteLine(const std::string& line);
    // Writes bytes as they are.
    bool Write(const std::string& bytes) {
        if (!error_ && bytes.size() <= buffer_.size() - used_) { // most writes: into the buffer
            std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
            return true;
        }
        return !error_ && Put(bytes.data(), bytes.size());
    }
    // Writes out what the buffer holds.
    bool Flush();
    int Error() const { return error_; }

  private:
    bool Put(const char* data, std::size_t size);

    int fd_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    int error_ = 0;
};
