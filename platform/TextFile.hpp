// Streaming text over a file descriptor. ReadLine gives whole lines (ending at LF, CR or CR LF, of
// any length); PeekByte and GetByte let a parser keep no more of a line than it needs. Every status
// is an errno value, 0 for success.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class TLineReader {
  public:
    explicit TLineReader(int fd, std::size_t bufferSize = 64 * 1024);

    // Reads the next line, without its terminator, into line. At the end of the file it gives the
    // empty line, so a loop that reads at least once sees one empty line in an empty file.
    // Returns false on a read error (see Error()).
    bool ReadLine(std::string& line);
    // True when no byte is left to read. May read ahead; a read error counts as the end.
    bool AtEnd();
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
    bool Write(const std::string& bytes);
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
