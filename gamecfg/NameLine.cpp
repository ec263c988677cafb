#include "gamecfg/NameLine.hpp"

#include "common/uCommon.hpp"
#include "platform/FileOps.hpp"
#include "platform/TextFile.hpp"

#include <fcntl.h>

namespace {
const std::string NameLinePrefix = "seta name \"";
} // namespace

bool IsNameLine(const std::string& line) {
    return line.find("seta name") != std::string::npos;
}

std::string NameFromLine(const std::string& line) {
    const std::size_t cut = NameLinePrefix.size();
    return line.size() <= cut + 1 ? std::string() : line.substr(cut, line.size() - cut - 1);
}

std::string MakeNameLine(const std::string& name) {
    return NameLinePrefix + name + '"';
}

void ReadNameFromConfig() {
    const int fd = ::open(OAConfigFile.c_str(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC); // a FIFO must not hang start-up
    if (fd < 0)
        return;
    TLineReader reader(fd);
    std::string line;
    while (reader.ReadLine(line)) {
        if (IsNameLine(line)) {
            PlayerName = NameFromLine(line);
            break;
        }
        if (reader.AtEnd())
            break;
    }
    CloseFd(fd);
}
