#include "gamecfg/NameLine.hpp"

#include "common/uCommon.hpp"
#include "gamecfg/ConsoleText.hpp"
#include "platform/AsciiCase.hpp"
#include "platform/FileRead.hpp"
#include "platform/TextFile.hpp"

#include <algorithm>
#include <vector>

namespace {

// What has to follow the copied text, whose final byte is lastByte (0 when it is empty) and whose
// last command has lastSize bytes, so that a line added after it is a command of its own: the end
// of an open /* comment and a line end. The console sees "*/" only outside quotes; its tokenizer,
// which may have left the comment already, takes what follows "//" for a comment, so the command
// that ends there gains no token. Where that end would make the command longer than the console
// runs, blanks fill it up to the cut instead, after which the console starts afresh.
std::string CloseForNewLine(const TCommandSplitter& split, char lastByte, std::size_t lastSize) {
    std::string close;
    if (split.InComment()) {
        close = split.QuoteOpen() ? " //\"*/"
                                  : " //*/"; // the blank keeps a "*" before from ending a comment
        if (lastSize + close.size() - 1 > MaxCommandBytes)
            close.assign(MaxCommandBytes - std::min(lastSize, MaxCommandBytes), ' ');
    }
    if (!close.empty() || (lastByte && lastByte != '\n' && lastByte != '\r'))
        close += '\n';
    return close;
}

// Whether the console reads command + tail as the one command command, which sets name, and ends
// where it ended before: the same tail, or for the last command the same open comment (with the
// same open quote in it).
bool ReadsAsOneNameCommand(const std::string& command, const std::string& tail,
                           const std::string& name, const TCommandSplitter& before) {
    const std::string bytes = command + tail;
    TStringBytes source(bytes);
    TBasicCommandSplitter<TStringBytes> split(source);
    std::string text;
    std::string rest;
    TNameCommand found;
    if (!split.Next(text, rest) || text != command || rest != tail || !IsNameLine(text, &found) ||
        !found.hasValue || found.value != name)
        return false;
    if (!tail.empty())
        return true;
    return split.InComment() == before.InComment() &&
           (!split.InComment() || split.QuoteOpen() == before.QuoteOpen());
}

} // namespace

bool IsNameLine(const std::string& command, TNameCommand* found) {
    // Cheap refusal first: most commands of a config file are long settings that are not this one.
    if (command.find_first_of("nN") == std::string::npos)
        return false;
    const std::vector<TToken> tokens = Tokenize(command);
    if (tokens.size() < 2 || !EqualsIgnoringAsciiCase(tokens[1].text, "name") ||
        !(EqualsIgnoringAsciiCase(tokens[0].text, "seta") ||
          EqualsIgnoringAsciiCase(tokens[0].text, "set")))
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
    return command.substr(0, found.valueBegin) + (found.hasValue ? "\"" : " \"") + name + '"' +
           command.substr(found.valueEnd);
}

TNameRead ReadConfigName(const std::string& path, std::string& name) {
    TUniqueFd fd;
    struct stat st;
    if (OpenRegularFile(path, fd, st) != 0)
        return TNameRead::Unreadable;
    TLineReader reader(fd.Get());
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
    if (reader.Error() != 0)
        return TNameRead::Unreadable;
    if (!found)
        return TNameRead::NoName;
    name = last;
    return TNameRead::Name;
}

bool ReadNameFromFile(const std::string& path, std::string& name) {
    return ReadConfigName(path, name) == TNameRead::Name;
}

TCopyResult CopyWithName(TLineReader& in, TLineWriter& out, const std::string& name) {
    TCommandSplitter split(in);
    std::string text;
    std::string tail;
    char lastByte = 0;
    std::size_t lastSize = 0;
    bool needLine = true; // until a replaced command comes after every kept one
    const auto write = [&](const std::string& bytes) {
        if (!bytes.empty())
            lastByte = bytes.back();
        return out.Write(bytes);
    };
    while (split.Next(text, tail)) {
        TNameCommand command;
        if (IsNameLine(text, &command)) {
            const std::string replacement = ReplaceNameValue(text, command, name);
            // The console drops the byte after a command it cuts and reads on from the next one;
            // before a shorter command, a line end keeps it that way.
            const bool takesTail = split.Cut() && replacement.size() < MaxCommandBytes;
            const std::string end =
                takesTail && tail != "\n" && tail != "\r" && tail != ";" ? "\n" : tail;
            needLine = !ReadsAsOneNameCommand(replacement, end, name, split);
            if (!needLine) {
                text = replacement;
                tail = end;
            }
        }
        lastSize = text.size();
        if (!write(text) || !write(tail))
            return TCopyResult::WriteFailed;
    }
    if (in.Error())
        return TCopyResult::ReadFailed;
    if (needLine && !write(CloseForNewLine(split, lastByte, lastSize) + MakeNameLine(name) + "\n"))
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
