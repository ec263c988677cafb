// The commands of a game config file that set the player's name, read and rewritten the way the
// game runs them: `seta`, `set`, `sets` or `setu name <value>`, and the setting's own command
// `name <value>`, in any ASCII case, wherever the console finds such a command (after blanks,
// after a ";", before a comment). Binds, aliases and settings that merely hold such text inside
// quotes are other commands.
#pragma once

#include <cstddef>
#include <string>

class TLineReader;
class TLineWriter;

// What one command (as TCommandSplitter gives it) does with the name.
struct TNameCommand {
    // `name <value>`: the game takes it for the setting's own command only once the setting
    // exists (a seta/set/sets/setu of it ran before); until then it is an unknown command.
    bool bare = false;
    bool hasValue = false;      // false for `seta name` alone, which only prints the name
    std::string value;          // the value tokens joined by one blank, as the game sets it
    std::size_t valueBegin = 0; // the bytes of the value, quotes included; with no value, both
    std::size_t valueEnd = 0;   // are where the token `name` ends
};

// True when command is seta, set, sets or setu of the setting name, or the setting's own command
// with a value (alone it only prints the name); *found, when given, receives the rest.
bool IsNameLine(const std::string& command, TNameCommand* found = nullptr);

// The line the game itself writes for name: seta name "<name>".
std::string MakeNameLine(const std::string& name);

// command, a name command described by found, with its value replaced by "<name>".
std::string ReplaceNameValue(const std::string& command, const TNameCommand& found,
                             const std::string& name);

// What reading a config for its name found.
enum class TNameRead { Unreadable, NoName, Name };

// The name the game loads from the file at path: the value of its last name command that has one
// and runs (the setting's own command runs once an earlier command of the file made the setting;
// Name, with name set). NoName: a regular file read whole that has none; Unreadable: not a
// regular file, or one that cannot be read whole. name is unchanged unless Name.
TNameRead ReadConfigName(const std::string& path, std::string& name);

// ReadConfigName(path, name) == TNameRead::Name.
bool ReadNameFromFile(const std::string& path, std::string& name);

// NoSafePlace: the name holds "*/" and the file ends inside a /* comment that the console reads
// on over its cuts both ways, so that no name line added anywhere leaves the commands before it as
// they were.
enum class TCopyResult { Ok, ReadFailed, WriteFailed, NoSafePlace };

// Copies in to out with the value of every name command replaced by name, every other byte as it
// was. A command that would not read back as one name command of that value is kept as it is (the
// console would cut it, or read its comments and quotes differently, or read what comes before it
// differently: the console's reading of a command it cuts depends on the bytes after the cut).
// When no replaced command that runs comes after the last kept one, or there is none,
// MakeNameLine(name) is added where the game's reading of the file ends (the setting's own command
// counts as running only after a seta/set/sets/setu of the name in the file: whether an earlier
// start-up file made the setting is not this file's to know), as a command of its own, so the
// game loads the name in any case; inside a /* comment left open, after the comment's end, or
// where ending it would change what the console runs, as a piece of its own after the console's
// next cut.
TCopyResult CopyWithName(TLineReader& in, TLineWriter& out, const std::string& name);

// Copies what in still holds to out as it stands (the bytes after a NUL, which the game never
// reads).
TCopyResult CopyTheRest(TLineReader& in, TLineWriter& out);
