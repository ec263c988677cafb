#include "gamecfg/NameLine.hpp"

#include "common/uCommon.hpp"
#include "gamecfg/ConsoleText.hpp"
#include "platform/FileOps.hpp"
#include "platform/TextFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace {

// The console's own comparison: ASCII letters without case, every other byte exact.
bool EqualsNoCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return i == a.size() && !b[i];
}

// What has to follow the copied text, whose final byte is lastByte (0 when it is empty), so that a
// line added after it is a command of its own: the end of an open /* comment and a line end.
std::string CloseForNewLine(const TCommandSplitter& split, char lastByte) {
    std::string close;
    if (split.InComment())
        close = split.QuoteOpen() ? "\"*/" : "*/";
    if (!close.empty() || (lastByte && lastByte != '\n' && lastByte != '\r'))
        close += '\n';
    return close;
}

} // namespace

bool IsNameLine(const std::string& command, TNameCommand* found) {
    // Cheap refusal first: most commands of a config file are long settings that are not this one.
    if (command.find_first_of("nN") == std::string::npos)
        return false;
    const std::vector<TToken> tokens = Tokenize(command);
    if (tokens.size() < 2 || !EqualsNoCase(tokens[1].text, "name") ||
        !(EqualsNoCase(tokens[0].text, "seta") || EqualsNoCase(tokens[0].text, "set")))
        return false;
    if (found) {
        *found = TNameCommand();
        found->hasValue = tokens.size() > 2;
        found->valueBegin = tokens.size() > 2 ? tokens[2].begin : tokens[1].end;
        found->valueEnd = tokens.back().end;
        for (std::size_t i = 2; i < tokens.size(); ++i)
            found->value += (i > 2 ? " " : "") + tokens[i].text;
    }
    return true;
}

std::string MakeNameLine(const std::string& name) {
    return "seta name \"" + name + '"';
}

std::string ReplaceNameValue(const std::string& command, const TNameCommand& found,
                             const std::string& name) {
    const std::string before = command.substr(0, found.valueBegin);
    const std::string after = command.substr(found.valueEnd);
    const std::string value = (found.hasValue ? "\"" : " \"") + name + '"';
    if (before.size() + value.size() + after.size() <= MaxCommandBytes)
        return before + value + after;
    return MakeNameLine(name) + (after.empty() ? "" : "\n" + after);
}

bool ReadNameFromFile(const std::string& path, std::string& name) {
    // Non-blocking, so that a FIFO cannot hang the caller before the type test below refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        CloseFd(fd);
        return false;
    }
    TLineReader reader(fd);
    TCommandSplitter split(reader);
    std::string text;
    std::string tail;
    std::string last;
    bool found = false;
    while (split.Next(text, tail)) {
        TNameCommand command;
        if (IsNameLine(text, &command) && command.hasValue) {
            last = command.value;
            found = true;
        }
    }
    const bool readWhole = reader.Error() == 0;
    CloseFd(fd);
    if (!found || !readWhole)
        return false;
    name = last;
    return true;
}

void ReadNameFromConfig() {
    ReadNameFromFile(OAConfigFile, PlayerName);
}

TCopyResult CopyWithName(TLineReader& in, TLineWriter& out, const std::string& name) {
    TCommandSplitter split(in);
    std::string text;
    std::string tail;
    char lastByte = 0;
    bool replaced = false;
    const auto write = [&](const std::string& bytes) {
        if (!bytes.empty())
            lastByte = bytes.back();
        return out.Write(bytes);
    };
    while (split.Next(text, tail)) {
        TNameCommand command;
        if (IsNameLine(text, &command)) {
            text = ReplaceNameValue(text, command, name);
            replaced = true;
            // The console drops the byte after a command it cuts and reads on from the next one.
            // Before the shorter command a line end keeps it that way.
            if (split.Cut() && tail != "\n" && tail != "\r" && tail != ";")
                tail = "\n";
        }
        if (!write(text) || !write(tail))
            return TCopyResult::WriteFailed;
    }
    if (in.Error())
        return TCopyResult::ReadFailed;
    if (!replaced && !write(CloseForNewLine(split, lastByte) + MakeNameLine(name) + "\n"))
        return TCopyResult::WriteFailed;
    // After a NUL the game reads nothing more; those bytes are kept as they are.
    std::string rest;
    for (int c = in.GetByte(); c >= 0; c = in.GetByte()) {
        rest.push_back(static_cast<char>(c));
        if (rest.size() == 64 * 1024) {
            if (!out.Write(rest))
                return TCopyResult::WriteFailed;
            rest.clear();
        }
    }
    if (in.Error())
        return TCopyResult::ReadFailed;
    return out.Write(rest) ? TCopyResult::Ok : TCopyResult::WriteFailed;
}
