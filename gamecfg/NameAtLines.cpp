/*
 * Runs a config through the command splitter and writes each command and its tail straight out,
 * swapping the value only in name commands that start on a chosen line.
 */
#include "gamecfg/NameAtLines.hpp"

#include "gamecfg/ConsoleText.hpp"
#include "gamecfg/NameLine.hpp"
#include "platform/TextFile.hpp"

#include <algorithm>

TCopyResult CopyWithNameAt(TLineReader& in, TLineWriter& out, const std::string& name,
                           const std::vector<std::size_t>& lines) {
    TCommandSplitter split(in);
    std::string text;
    std::string tail;
    std::size_t line = 1;
    while (split.Next(text, tail)) {
        TNameCommand command;
        if (std::find(lines.begin(), lines.end(), line) != lines.end() &&
            IsNameLine(text, &command) && command.hasValue)
            text = ReplaceNameValue(text, command, name);
        // Moves line to where the next command starts: a command holding two line ends, with "\n"
        // as tail, takes it from 4 to 7.
        line += std::count(text.begin(), text.end(), '\n') + std::count(tail.begin(), tail.end(), '\n');
        if (!out.Write(text) || !out.Write(tail))
            return TCopyResult::WriteFailed;
    }
    if (in.Error())
        return TCopyResult::ReadFailed;
    // What follows a NUL is never run; it is kept as it is.
    return CopyTheRest(in, out);
}
