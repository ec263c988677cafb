// Fuzzes the rewrite of a config file with properties: the game loads the new name from the result
// (it takes effect), every command that is not a name command keeps its tokens, and a second
// rewrite changes nothing (unless the file ends inside a /* comment). The first byte gives the length of the name taken from the bytes after
// it.
#include "gamecfg/ConfigRewrite.hpp"
#include "gamecfg/ConsoleText.hpp"
#include "gamecfg/NameLine.hpp"
#include "platform/TextFile.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

#include <cstdint>
#include <vector>

namespace {

void Check(bool ok, const char* what) {
    Require(ok, "config_rewrite_fuzz", what);
}

std::string Rewrite(const std::string& config, const std::string& name) {
    const int in = MemFile(config);
    const int out = MemFile("");
    TLineReader reader(in, 5);
    TLineWriter writer(out, 7);
    Check(CopyWithName(reader, writer, name) == TCopyResult::Ok && writer.Flush(), "copy");
    const std::string result = ReadAll(out);
    ::close(in);
    ::close(out);
    return result;
}

using TCommands = std::vector<std::vector<std::string>>;

// The token lists of the commands that set no name and are more than blanks and comments; inComment
// tells whether the text ends inside a /* comment.
TCommands OtherCommands(const std::string& config, bool& inComment) {
    const int fd = MemFile(config);
    TLineReader reader(fd);
    TCommandSplitter split(reader);
    TCommands commands;
    std::string text;
    std::string tail;
    while (split.Next(text, tail)) {
        std::vector<std::string> tokens;
        for (const TToken& t : Tokenize(text))
            tokens.push_back(t.text);
        if (!tokens.empty() && !IsNameLine(text))
            commands.push_back(tokens);
    }
    inComment = split.InComment();
    ::close(fd);
    return commands;
}

// When the old text ends inside a /* comment, its last command runs to the end and takes in the
// "*/" that closes it for the added name line; if that command ends inside a quoted token, the
// token takes it in too.
bool SameOtherCommands(const std::string& before, const std::string& after, bool& openBefore) {
    bool openAfter = false;
    TCommands a = OtherCommands(before, openBefore);
    TCommands b = OtherCommands(after, openAfter);
    if (openBefore && !a.empty() && a.size() == b.size() && a.back().size() == b.back().size()) {
        a.back().pop_back();
        b.back().pop_back();
    }
    return a == b;
}

bool LoadedName(const std::string& config, std::string& name) {
    const int fd = MemFile(config);
    const bool found = ReadNameFromFile("/proc/self/fd/" + std::to_string(fd), name);
    ::close(fd);
    return found;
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

    const std::string once = Rewrite(config, name);
    std::string loaded;
    Check(LoadedName(once, loaded) && loaded == name, "the game loads the name");
    bool openBefore = false;
    Check(SameOtherCommands(config, once, openBefore), "other commands keep their tokens");
    // A comment left open at the end is closed by the first rewrite, which may change the last
    // command (see above) and so what the next rewrites do with it.
    Check(openBefore || Rewrite(once, name) == once, "a second rewrite changes nothing");
    return 0;
}
