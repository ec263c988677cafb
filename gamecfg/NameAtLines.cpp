#include "gamecfg/NameAtLines.hpp"

#include "gamecfg/ConsoleText.hpp"
#include "gamecfg/NameLine.hpp"
#include "platform/AsciiCase.hpp"
#include "platform/TextFile.hpp"

#include <algorithm>

namespace {

// A name command with a value, in any of the forms the console sets the name by.
bool IsNameValueCommand(const std::string& command, TNameCommand& found) {
    if (command.find_first_of("nN") == std::string::npos)
        return false;
    const std::vector<TToken> tokens = Tokenize(command);
    std::size_t value = 0;
    if (tokens.size() > 2 && EqualsIgnoringAsciiCase(tokens[1].text, "name")) {
        const std::string verb = AsciiLowered(tokens[0].text);
        if (verb == "seta" || verb == "set" || verb == "sets" || verb == "setu")
            value = 2;
    } else if (tokens.size() > 1 && EqualsIgnoringAsciiCase(tokens[0].text, "name")) {
        value = 1;
    }
    if (value == 0)
        return false;
    found = TNameCommand();
    found.hasValue = true;
    found.valueBegin = tokens[value].begin;
    found.valueEnd = tokens.back().end;
    return true;
}

} // namespace

TCopyResult CopyWithNameAt(TLineReader& in, TLineWriter& out, const std::string& name,
                           const std::vector<std::size_t>& lines) {
    TCommandSplitter split(in);
    std::string text;
    std::string tail;
    std::size_t line = 1;
    while (split.Next(text, tail)) {
        TNameCommand command;
        if (std::find(lines.begin(), lines.end(), line) != lines.end() &&
            IsNameValueCommand(text, command))
            text = ReplaceNameValue(text, command, name);
        line += std::count(text.begin(), text.end(), '\n') + std::count(tail.begin(), tail.end(), '\n');
        if (!out.Write(text) || !out.Write(tail))
            return TCopyResult::WriteFailed;
    }
    if (in.Error())
        return TCopyResult::ReadFailed;
    // What follows a NUL is never run; it is kept as it is.
    return CopyTheRest(in, out);
}
