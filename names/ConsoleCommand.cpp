#include "names/ConsoleCommand.hpp"

bool ConsoleCommandFor(const std::string& name, std::string& command, std::string& why) {
    command = "/name \"" + name + "\"";
    why.clear();
    if (name.find('"') != std::string::npos)
        why = "a name with a double quote cannot be given in the game's console";
    for (char c : name)
        if (why.empty() && (static_cast<unsigned char>(c) < 32 || c == 127))
            why = "the game's console drops the control characters of a pasted name";
    // Its input takes a pasted byte as a signed char and drops everything below a blank, so no
    // byte above 127 arrives (OpenArena 0.8.8 took "Jrg" from a pasted /name "Jörg").
    std::string kept;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 128)
            kept += c;
    if (why.empty() && kept.size() != name.size())
        why = "the game's console drops every byte above 127 from a paste, so it would take " +
              (kept.empty() ? std::string("an empty name") : kept);
    if (why.empty() && command.size() > ConsoleLineBytes)
        why = "the game's console line holds " + std::to_string(ConsoleLineBytes) +
              " bytes, and the command for this name is " + std::to_string(command.size());
    if (!why.empty())
        command.clear();
    return why.empty();
}
