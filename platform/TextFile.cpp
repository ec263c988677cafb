#include "platform/TextFile.hpp"

#include "platform/FileOps.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

TLineReader::TLineReader(int fd, std::size_t bufferSize)
    : fd_(fd), buffer_(bufferSize ? bufferSize : 1) {}

bool TLineReader::Fill() {
    if (eof_ || error_)
        return false;
    std::size_t n = 0;
    error_ = ReadSome(fd_, buffer_.data(), buffer_.size(), n);
    if (error_ || n == 0) {
        eof_ = !error_;
        return false;
    }
    pos_ = 0;
    len_ = n;
    return true;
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
