// What other players see of a name once a game server has it, and the status line that tells the
// player so.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// A server keeps this many bytes of a name, colour codes included.
constexpr std::size_t ServerNameBytes = 35;

// Past this many bytes a name can keep the game off a server altogether. The game sends the name
// among its other userinfo settings in one string of at most 1,024 bytes, to which the server
// adds the player's address: with the genuine config's settings, over loopback, names of 700 to
// 931 bytes were refused ("Userinfo string length exceeded") and longer ones joined as Nameless.
// An internet address is up to 38 bytes longer than "localhost", and a config may hold more or
// longer userinfo settings; this bound leaves room for both.
constexpr std::size_t ServerJoinSafeBytes = 600;

struct TServerName {
    std::string shown; // the name as others see it
    std::string why;   // plain words for every change made; empty when shown is the name itself
};

// name with its blanks as a server cleans them: none before the first byte, at most three in a
// row, where any other byte, a colour code's included, ends a row. leading and runs say whether
// either rule dropped one.
struct TServerBlanks {
    std::string kept;
    bool leading = false;
    bool runs = false;
};
TServerBlanks ServerBlanks(const std::string& name);

// The game refuses to send a name holding \ ; or " (the player shows as Nameless), and shows
// every byte above 127, and "%", as a dot. A server drops blanks at the start of a name, keeps at
// most three in a row, cuts what is left to ServerNameBytes, and turns it into Nameless when
// nothing in it is visible but blanks. When no letter or digit is left outside black (^0), it
// drops every colour code and every byte below 32 and 127, and gives Nameless when nothing is
// left. A name over ServerJoinSafeBytes may not reach a server at all: shown is then empty.
TServerName ServerShownName(const std::string& name);

// "N of 35 bytes"; with savedBytes, what removing needless colour codes has just saved.
std::string NameStatusSize(const std::string& name,
                           std::optional<std::size_t> savedBytes = std::nullopt);

// The status line in the pieces the window draws: the words up to the server's version of the
// name, that version (empty when servers show the name as it is) and the words after it.
struct TStatusParts {
    std::string head, shown, tail;
};
TStatusParts NameStatusParts(const std::string& name,
                             std::optional<std::size_t> savedBytes = std::nullopt);

// "N of 35 bytes", followed by what servers show and why when that differs from the name. With
// savedBytes, what removing needless colour codes has just saved.
std::string NameStatusLine(const std::string& name,
                           std::optional<std::size_t> savedBytes = std::nullopt);
