#include "gamecfg/NameLine.hpp"

#include "common/uCommon.hpp"
#include "gamecfg/ConsoleText.hpp"
#include "platform/AsciiCase.hpp"
#include "platform/ByteScan.hpp"
#include "platform/FileRead.hpp"
#include "platform/TextFile.hpp"

#include <algorithm>
#include <vector>

namespace {

// Whether the console reads command + tail, starting as the splitter started the command
// (inside a /* comment or not), as the one command command, which sets name, and ends where it
// ended before: the same tail, or for the last command the same open comment (with the same
// open quote in it).
bool ReadsAsOneNameCommand(const std::string& command, const std::string& tail,
                           const std::string& name, const TCommandSplitter& before) {
    const std::string bytes = command + tail;
    TStringBytes source(bytes);
    TBasicCommandSplitter<TStringBytes> split(source, before.StartedInComment());
    std::string text;
    std::string rest;
    TNameCommand found;
    if (!split.Next(text, rest) || text != command || rest != tail || !IsNameLine(text, &found) ||
        !found.hasValue || found.value != name)
        return false;
    // Cut where it was not, the console would read on from a dropped byte that is no line end.
    if (split.Cut() && ((tail != "\n" && tail != "\r") || split.InComment()))
        return false;
    if (!tail.empty())
        return true;
    return split.InComment() == before.InComment() &&
           (!split.InComment() || split.QuoteOpen() == before.QuoteOpen());
}

// The name the console loads from bytes read from their start, which starts inside a /* comment
// when inComment; empty when none.
bool LoadsNameFrom(const std::string& bytes, bool inComment, const std::string& name) {
    TStringBytes source(bytes);
    TBasicCommandSplitter<TStringBytes> split(source, inComment);
    std::string text;
    std::string tail;
    bool loads = false;
    while (split.Next(text, tail)) {
        TNameCommand found;
        if (IsNameLine(text, &found) && found.hasValue)
            loads = found.value == name;
    }
    return loads;
}

// What to add after the copied text so that the game loads name from it while reading everything
// before it as it did: pending is what the console reads as the last command, started inside a
// /* comment when startedInComment, lastByte the final byte copied (0 for none). Tried in turn:
// - outside a comment: a line end if needed, then the name line; the name's own "*/" may need the
//   quote parity turned by a "//" comment holding a quote;
// - inside a /* comment the last command opened itself: its end, " //*/" (the blank keeps a "*" before
//   from ending the comment early; the tokenizer, which may have left the comment already, takes
//   what follows "//" for a comment), with a quote before the "*/" where one is open;
// - inside a comment that runs on over cuts, where ending it would let the console read the rest
//   of the comment after the first cut as commands: blanks up to the console's cut, one dropped
//   byte, and the name line as a piece of its own, which the console runs as a command.
// Empty when none of them works (a name holding "*/" in a comment open both ways).
std::string WhatToAdd(const TCommandSplitter& split, const std::string& pending,
                      bool startedInComment, char lastByte, const std::string& name) {
    const std::string line = MakeNameLine(name) + "\n";
    std::vector<std::string> candidates;
    if (!split.InComment()) {
        const std::string end = lastByte && lastByte != '\n' && lastByte != '\r' ? "\n" : "";
        candidates = {end + line, end + "//\"\n" + line};
    } else {
        const std::string close = split.QuoteOpen() ? " //\"*/" : " //*/";
        if (!startedInComment && pending.size() + close.size() - 1 <= MaxCommandBytes)
            candidates.push_back(close + "\n" + line);
        const std::string pad =
            pending.empty() ? "" : std::string(MaxCommandBytes - pending.size(), ' ');
        for (const char* dropped : {"\n", "\""})
            candidates.push_back(pad + (pending.empty() ? "" : dropped) + line);
    }
    for (const std::string& added : candidates)
        if (LoadsNameFrom(pending + added, startedInComment, name) &&
            split.KeepsCutsWithAdded(added))
            return added;
    return {};
}
} // namespace

namespace {

// Whether "name" in any ASCII case stands somewhere in text.
bool HoldsNameWord(const std::string& text) {
    const char* t = text.data();
    const std::size_t n = text.size();
    for (std::size_t i = 0; i + 4 <= n; ++i) {
        i += FindAnyOf<'n', 'N'>(t + i, n - 3 - i, n - i);
        if (i + 4 <= n && (t[i + 1] | 0x20) == 'a' && (t[i + 2] | 0x20) == 'm' &&
            (t[i + 3] | 0x20) == 'e')
            return true;
    }
    return false;
}

// Whether command may be a name command, told from its first bytes where they are plain: its
// first token has to be set, seta, sets or setu with a next one starting with n, or start with n
// itself (the setting's own command). Quotes and comments there leave it to HoldsNameWord.
bool MayBeNameCommand(const std::string& command) {
    const char* c = command.data();
    const std::size_t n = command.size();
    const auto blank = [](char b) { return static_cast<signed char>(b) <= ' '; };
    const auto plain = [&](std::size_t i) { return c[i] != '"' && c[i] != '/'; };
    std::size_t i = 0;
    while (i < n && blank(c[i]))
        ++i;
    if (i < n && !plain(i))
        return HoldsNameWord(command);
    if (i < n && (c[i] | 0x20) == 'n')
        return true;
    if (i + 3 > n || (c[i] | 0x20) != 's' || (c[i + 1] | 0x20) != 'e' || (c[i + 2] | 0x20) != 't')
        return false;
    i += 3;
    if (i < n && ((c[i] | 0x20) == 'a' || (c[i] | 0x20) == 's' || (c[i] | 0x20) == 'u'))
        ++i;
    if (i < n && !blank(c[i]) && plain(i))
        return false; // a longer first token
    while (i < n && blank(c[i]))
        ++i;
    if (i == n)
        return false;
    return plain(i) ? (c[i] | 0x20) == 'n' : HoldsNameWord(command);
}

} // namespace

bool IsNameLine(const std::string& command, TNameCommand* found) {
    // Cheap refusal first: most commands of a config file are settings that are not this one.
    if (!MayBeNameCommand(command))
        return false;
    const std::vector<TToken> tokens = Tokenize(command);
    if (tokens.size() < 2)
        return false;
    const auto is = [&](std::size_t i, const char* word) {
        return EqualsIgnoringAsciiCase(tokens[i].text, word);
    };
    // Where the value starts: after seta/set/sets/setu name, or after the setting's own command.
    std::size_t first = 0;
    if (is(1, "name") && (is(0, "seta") || is(0, "set") || is(0, "sets") || is(0, "setu")))
        first = 2;
    else if (is(0, "name"))
        first = 1;
    else
        return false;
    if (found) {
        *found = TNameCommand();
        found->bare = first == 1;
        found->hasValue = tokens.size() > first;
        found->valueBegin = found->hasValue ? tokens[first].begin : tokens[1].end;
        found->valueEnd = tokens.back().end;
        for (std::size_t i = first; i < tokens.size(); ++i)
            found->value += (i > first ? " " : "") + tokens[i].text;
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
    bool found = false; // also: the setting exists, so its own command runs
    while (split.Next(text, tail)) {
        // The game adds a line feed to the text it reads, which a command that runs to the end
        // inside a /* comment takes in (a quoted value left open there ends with it).
        if (tail.empty() && split.InComment() && text.size() < MaxCommandBytes)
            text.push_back('\n');
        TNameCommand command;
        if (IsNameLine(text, &command) && command.hasValue && (found || !command.bare)) {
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
    std::string pending;     // the last command while it runs to where reading stopped
    bool pendingInComment = false;
    bool needLine = true; // until a replaced command comes after every kept one
    bool exists = false;  // a command with a value made the setting: its own command runs
    const auto write = [&](const std::string& bytes) {
        if (!bytes.empty())
            lastByte = bytes.back();
        return out.Write(bytes);
    };
    while (split.Next(text, tail)) {
        TNameCommand command;
        if (IsNameLine(text, &command)) {
            // Before the setting exists its own command does nothing, kept or replaced (a
            // start-up file before this one may have made it, so it is replaced all the same).
            const bool runs = exists || !command.bare;
            const std::string value = (command.hasValue ? "\"" : " \"") + name + '"';
            const std::string replacement = ReplaceNameValue(text, command, name);
            // The console drops the byte after a command it cuts and reads on from the next one
            // outside any comment; before a shorter command, a line end keeps it that way.
            const bool takesTail = split.Cut() && replacement.size() < MaxCommandBytes;
            const std::string end =
                takesTail && tail != "\n" && tail != "\r" && tail != ";" ? "\n" : tail;
            // A cut command keeps its value only where the console then reads on outside any
            // comment whatever the value: before a shorter command, or where the dropped byte is
            // itself a line end.
            const bool lineEndDropped = tail == "\n" || tail == "\r";
            const bool keep =
                (split.Cut() && (split.InComment() || (!takesTail && !lineEndDropped))) ||
                !ReadsAsOneNameCommand(replacement, end, name, split) ||
                !split.KeepsEarlierCuts(command.valueBegin, command.valueEnd, value, text, tail);
            if (runs)
                needLine = keep;
            exists = exists || (!command.bare && (command.hasValue || !keep));
            if (!keep) {
                // Ended before the limit, or cut where the dropped byte is a line end, the new
                // command depends on nothing after it.
                if (split.Cut())
                    split.ForgetLastCut();
                text = replacement;
                tail = end;
            }
        }
        if (tail.empty())
            pending = text;
        else if (!pending.empty())
            pending.clear();
        pendingInComment = tail.empty() ? split.StartedInComment() : split.InComment();
        if (!write(text) || !write(tail))
            return TCopyResult::WriteFailed;
    }
    if (in.Error())
        return TCopyResult::ReadFailed;
    if (needLine) {
        const std::string added = WhatToAdd(split, pending, pendingInComment, lastByte, name);
        if (added.empty())
            return TCopyResult::NoSafePlace;
        if (!write(added))
            return TCopyResult::WriteFailed;
    }
    // After a NUL the game reads nothing more; those bytes are kept as they are.
    return CopyTheRest(in, out);
}

TCopyResult CopyTheRest(TLineReader& in, TLineWriter& out) {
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
