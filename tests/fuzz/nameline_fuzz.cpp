// Fuzzes the console splitting and the name-command rule with properties: the commands and their
// tails give back the bytes read, no command is longer than the console runs, tokens lie inside
// their command in order, a name command's value is its value tokens, and the commands are those
// the game's console runs (tests/support/GameConsole.hpp), with the same tokens.
#include "gamecfg/ConsoleText.hpp"
#include "gamecfg/NameLine.hpp"
#include "platform/TextFile.hpp"
#include "tests/fuzz/FuzzSupport.hpp"
#include "tests/support/GameConsole.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

void Check(bool ok, const char* what) {
    Require(ok, "nameline_fuzz", what);
}

void CheckTokens(const std::string& command) {
    std::size_t end = 0;
    for (const TToken& t : Tokenize(command)) {
        Check(end <= t.begin && t.begin < t.end && t.end <= command.size(), "token span");
        const std::string bytes = command.substr(t.begin, t.end - t.begin);
        Check(bytes == t.text || (bytes[0] == '"' && bytes.compare(1, t.text.size(), t.text) == 0),
              "token text comes from its span");
        end = t.end;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const int fd = MemFile(input);
    // A small buffer, so lookahead crosses buffer ends often.
    TLineReader reader(fd, 3);
    TCommandSplitter split(reader);
    std::string text;
    std::string tail;
    std::string joined;
    std::vector<std::string> commands;
    std::string lastTail;
    while (split.Next(text, tail)) {
        commands.push_back(text);
        lastTail = tail;
        Check(text.size() <= MaxCommandBytes, "command length");
        Check(text.find('\0') == std::string::npos, "NUL inside a command");
        Check(tail.size() <= 1, "tail length");
        joined += text + tail;
        CheckTokens(text);
        TNameCommand found;
        if (IsNameLine(text, &found)) {
            Check(found.valueBegin <= found.valueEnd && found.valueEnd <= text.size(),
                  "value span");
            const std::vector<TToken> tokens = Tokenize(text);
            std::vector<std::string> words;
            for (const TToken& t : tokens)
                words.push_back(t.text);
            const std::size_t first = game::NameValueAt(words);
            Check(first == (found.bare ? 1 : 2), "the game's name command");
            std::string value;
            for (std::size_t i = first; i < tokens.size(); ++i)
                value += (i > first ? " " : "") + tokens[i].text;
            Check(found.value == value && found.hasValue == (tokens.size() > first), "value");
        }
    }
    Check(reader.Error() == 0, "read error");
    for (int c = reader.GetByte(); c >= 0; c = reader.GetByte())
        joined.push_back(static_cast<char>(c));
    Check(joined == input, "commands and tails give back the input");
    Check(split.StoppedAtNul() == (input.find('\0') != std::string::npos), "stop at NUL");

    // The game adds a line feed to the text, which a command running to the end in a /* comment
    // takes in unless it is cut just before it; empty commands do nothing.
    std::vector<std::string> ran = game::Commands(input);
    const std::string pending = lastTail.empty() && !commands.empty() ? commands.back() : "";
    if (split.InComment() && pending.size() < MaxCommandBytes) {
        Check(!ran.empty() && ran.back() == pending + "\n", "the game's line feed");
        ran.back().pop_back();
    }
    const auto nonEmpty = [](std::vector<std::string> lines) {
        lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
        return lines;
    };
    Check(nonEmpty(commands) == nonEmpty(ran), "the commands the game runs");
    for (const std::string& command : commands) {
        std::vector<std::string> tokens;
        for (const TToken& t : Tokenize(command))
            tokens.push_back(t.text);
        Check(tokens == game::Tokens(command), "the tokens the game reads");
    }
    ::close(fd);
    return 0;
}
