// The command that sets a name from the game's console, for a player who wants to change it in a
// running game by pasting it there.
#pragma once

#include <cstddef>
#include <string>

// The console's input line holds this many bytes.
constexpr std::size_t ConsoleLineBytes = 255;

// /name "<name>": the console runs it as the name command with the quoted text whole, ";" and
// "//" inside included. False, with why for the user, for a name no pasted line can give: a
// double quote would end the value, the console's input drops bytes below 32, 127 and every
// byte above 127 (so the command on the clipboard is always ASCII), and a line holds
// ConsoleLineBytes.
bool ConsoleCommandFor(const std::string& name, std::string& command, std::string& why);
