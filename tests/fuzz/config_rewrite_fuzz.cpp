// Fuzzes the rewrite of a config file with properties, judged by the game's own console rules
// (tests/support/GameConsole.hpp): the game loads the new name from the result (it takes effect),
// every command the game runs that is not a name command keeps its tokens, Marlix's reader agrees
// with the game, and a second rewrite changes nothing (unless the file ends inside a /* comment).
// The first byte gives the length of the name taken from the bytes after it.
#include "gamecfg/ConfigRewrite.hpp"
#include "gamecfg/ConsoleText.hpp"
#include "gamecfg/NameLine.hpp"
#include "platform/TextFile.hpp"
#include "tests/fuzz/FuzzSupport.hpp"
#include "tests/support/GameConsole.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

void Check(bool ok, const char* what) {
    Require(ok, "config_rewrite_fuzz", what);
}

// The rewritten config, or none where the rewrite found no safe place for the name line.
std::optional<std::string> Rewrite(const std::string& config, const std::string& name) {
    const int in = MemFile(config);
    const int out = MemFile("");
    TLineReader reader(in, 5);
    TLineWriter writer(out, 7);
    const TCopyResult result = CopyWithName(reader, writer, name);
    Check(result == TCopyResult::Ok || result == TCopyResult::NoSafePlace, "copy");
    Check(writer.Flush(), "flush");
    const std::string written = ReadAll(out);
    ::close(in);
    ::close(out);
    if (result == TCopyResult::NoSafePlace) {
        Check(name.find("*/") != std::string::npos, "no safe place only for a name holding */");
        return std::nullopt;
    }
    return written;
}

using TCommands = std::vector<std::vector<std::string>>;

// The token lists of the commands the game runs that set no name and are more than blanks and
// comments.
TCommands OtherCommands(const std::string& config) {
    TCommands commands;
    for (const std::string& line : game::Commands(config)) {
        std::vector<std::string> tokens = game::Tokens(line);
        if (!tokens.empty() && !game::IsNameCommand(tokens))
            commands.push_back(std::move(tokens));
    }
    return commands;
}

// Whether the text ends inside a /* comment, as Marlix's splitter reads it.
bool EndsInComment(const std::string& config) {
    const int fd = MemFile(config);
    TLineReader reader(fd);
    TCommandSplitter split(reader);
    std::string text;
    std::string tail;
    while (split.Next(text, tail)) {
    }
    ::close(fd);
    return split.InComment();
}

// When the old text ends inside a /* comment, its last command runs to the end and takes in what
// the rewrite adds to end it or to reach the console's next cut; a quoted token left open at the
// end takes it in too, and a quote added before the "*/" may leave one more token.
bool SameOtherCommands(const std::string& before, const std::string& after, bool openBefore) {
    TCommands a = OtherCommands(before);
    TCommands b = OtherCommands(after);
    if (openBefore && !a.empty() && a.size() == b.size() && !a.back().empty() &&
        b.back().size() >= a.back().size() && b.back().size() <= a.back().size() + 1) {
        a.back().pop_back();
        b.back().resize(a.back().size());
    }
    return a == b;
}

std::optional<std::string> MarlixReads(const std::string& config) {
    const int fd = MemFile(config);
    std::string name;
    const bool found = ReadNameFromFile("/proc/self/fd/" + std::to_string(fd), name);
    ::close(fd);
    return found ? std::optional<std::string>(name) : std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t nameSize = std::min<std::size_t>(data[0] % 40, bytes.size());
    std::string name;
    for (char c : bytes.substr(0, nameSize))
        if (c != '"' && c != '\r' && c != '\n' && c != '\0')
            name.push_back(c);
    if (data[0] == 0xff)
        name.assign(MaxConfigNameBytes, 'N'); // the longest name, for the console's 1023 bytes
    Check(NameFitsConfigLine(name, nullptr), "the name fits");
    const std::string config = bytes.substr(nameSize);

    Check(MarlixReads(config) == game::LoadsName(config), "Marlix reads the name the game loads");
    const std::optional<std::string> once = Rewrite(config, name);
    if (!once)
        return 0;
    Check(game::LoadsName(*once) == name, "the game loads the name");
    Check(MarlixReads(*once) == name, "Marlix reads the name saved");
    const bool openBefore = EndsInComment(config);
    Check(SameOtherCommands(config, *once, openBefore), "other commands keep their tokens");
    // A comment left open at the end is ended or filled up by the first rewrite, which may change
    // the last command (see above) and so what the next rewrites do with it.
    Check(openBefore || Rewrite(*once, name) == once, "a second rewrite changes nothing");
    return 0;
}
