#include "platform/TextFile.hpp"

#include "platform/FileOps.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// The first LF or CR in [begin, end), or end. memchr is much faster than a byte loop, and CR is
// only searched for up to the LF, so LF files cost one pass.
const char* FindLineEnd(const char* begin, const char* end) {
    const void* lf = std::memchr(begin, '\n', static_cast<std::size_t>(end - begin));
    const char* stop = lf ? static_cast<const char*>(lf) : end;
    const void* cr = std::memchr(begin, '\r', static_cast<std::size_t>(stop - begin));
    return cr ? static_cast<const char*>(cr) : stop;
}

} // namespace

TLineReader::TLineReader(int fd, std::size_t bufferSize)
    : fd_(fd), buffer_(bufferSize ? bufferSize : 1) {}

bool TLineReader::Fill() {
    if (eof_ || error_)
        return false;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n > 0) {
            pos_ = 0;
            len_ = static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0) {
            eof_ = true;
            return false;
        }
        if (errno != EINTR) {
            error_ = errno;
            return false;
        }
    }
}

bool TLineReader::ReadLine(std::string& line) {
    line.clear();
    for (;;) {
        if (pos_ == len_ && !Fill())
            return error_ == 0;
        const char* begin = buffer_.data() + pos_;
        const char* end = buffer_.data() + len_;
        const char* p = FindLineEnd(begin, end);
        line.append(begin, p);
        if (p == end) {
            pos_ = len_;
            continue;
        }
        pos_ = static_cast<std::size_t>(p - buffer_.data()) + 1;
        if (*p == '\r') {
            if (pos_ == len_ && !Fill())
                return error_ == 0;
            if (buffer_[pos_] == '\n')
                ++pos_;
        }
        return true;
    }
}

bool TLineReader::AtEnd() {
    return pos_ == len_ && !Fill();
}

TLineWriter::TLineWriter(int fd, std::size_t bufferSize)
    : fd_(fd), buffer_(bufferSize ? bufferSize : 1) {}

bool TLineWriter::Put(const char* data, std::size_t size) {
    while (size > 0) {
        if (used_ == buffer_.size() && !Flush())
            return false;
        const std::size_t n = std::min(size, buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, data, n);
        used_ += n;
        data += n;
        size -= n;
    }
    return true;
}

bool TLineWriter::WriteLine(const std::string& line) {
    if (error_)
        return false;
    return Put(line.data(), line.size()) && Put("\n", 1);
}

bool TLineWriter::Write(const std::string& bytes) {
    return !error_ && Put(bytes.data(), bytes.size());
}

bool TLineWriter::Flush() {
    if (error_)
        return false;
    error_ = WriteAll(fd_, buffer_.data(), used_);
    used_ = 0;
    return error_ == 0;
}
