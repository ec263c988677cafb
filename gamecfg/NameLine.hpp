// The one line of a game config file that holds the player's name: seta name "<name>".
#pragma once

#include <string>

// True when line holds the nine bytes "seta name" anywhere: exact, case-sensitive, untrimmed, so
// "seta name_extra 1" and comments that mention it count too.
bool IsNameLine(const std::string& line);

// The name a name line holds: the line without its first 11 bytes and its last byte. Lines of 12
// bytes or fewer give the empty name.
std::string NameFromLine(const std::string& line);

// seta name "<name>", the name byte for byte and unescaped.
std::string MakeNameLine(const std::string& name);

// Sets PlayerName from the first name line of OAConfigFile. Silent: a file that cannot be opened
// or read, or holds no name line, leaves PlayerName as it is.
void ReadNameFromConfig();
