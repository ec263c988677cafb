/*
 * Works out how others see a name on a server and words it for the status line. ServerShownName
 * applies the changes to a copy in a fixed order: the checks that end at once, dots for bytes,
 * blanks, the cut, then the tests on what is still visible. NameStatusParts and NameStatusLine
 * read the reasons it gathers: no reason means the name shows as it is, and a reason with an empty
 * shown means it may not get there at all.
 */
#include "names/ServerName.hpp"

#include "names/ColorCodes.hpp"

#include <vector>

namespace {

const std::string Nameless = "Nameless";

std::string JoinWords(const std::vector<std::string>& parts, const std::string& last) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += i + 1 == parts.size() ? last : ", ";
        out += parts[i];
    }
    return out;
}

// The characters the game will not send, each written so the player can tell it from its quotes.
std::string RefusedCharacters(const std::string& name) {
    std::vector<std::string> found;
    for (const auto& [c, written] : {std::pair{'\\', "\"\\\""}, {';', "\";\""}, {'"', "'\"'"}})
        if (name.find(c) != std::string::npos)
            found.push_back(written);
    if (found.empty())
        return {};
    return JoinWords(found, " and ") + (found.size() == 1 ? " is not allowed" : " are not allowed");
}

// Whether a letter or digit of name is shown in a colour other than black, codes read as the
// game reads them.
bool HasLetterOutsideBlack(const std::string& name) {
    // A name starts in colour 7, so letters before its first code count as outside black.
    int colour = 7;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '^' && i + 1 < name.size() && name[i + 1] >= '0' && name[i + 1] <= '8') {
            // The digit is stepped over too, or the 1 of ^1 would count as a shown digit. In ^9
            // the caret and the 9 are both ordinary characters.
            colour = name[++i] - '0';
            continue;
        }
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum && colour != 0)
            return true;
    }
    return false;
}

} // namespace

TServerBlanks ServerBlanks(const std::string& name) {
    TServerBlanks out;
    int run = 0; // blanks kept in a row, just before this byte
    // Two blanks, a, five blanks and b come out as a, three blanks and b, with both flags set.
    // kept stays empty until the first other byte, which is how leading blanks are told from later
    // ones.
    for (char c : name) {
        if (c != ' ') {
            run = 0;
        } else if (out.kept.empty()) {
            out.leading = true;
            continue;
        } else if (++run > 3) {
            out.runs = true;
            continue;
        }
        out.kept += c;
    }
    return out;
}

TServerName ServerShownName(const std::string& name) {
    if (name.size() > ServerJoinSafeBytes)
        return {"", "a name over " + std::to_string(ServerJoinSafeBytes) +
                        " bytes can keep the game off servers, or join as Nameless"};
    if (std::string refused = RefusedCharacters(name); !refused.empty())
        return {Nameless, refused};
    if (name.empty())
        return {Nameless, "the name is empty"};

    std::string sent = name;
    bool dots = false, percent = false;
    for (char& c : sent) {
        // One dot for each byte, so a two-byte UTF-8 letter shows as two dots and the length stays
        // the same.
        if (static_cast<unsigned char>(c) > 127) {
            c = '.';
            dots = true;
        } else if (c == '%') {
            c = '.';
            percent = true;
        }
    }
    const TServerBlanks blanks = ServerBlanks(sent);
    std::string shown = blanks.kept;
    const bool leading = blanks.leading, runs = blanks.runs;
    // The server cuts what is left after the blanks.
    const bool cut = shown.size() > ServerNameBytes;
    if (cut)
        shown.resize(ServerNameBytes);
    const std::string cutWhy = "cut at " + std::to_string(ServerNameBytes) + " bytes";

    std::vector<std::string> why;
    if (cut)
        why.push_back(cutWhy);
    const std::string visible = StripColorCodes(shown);
    if (visible.find_first_not_of(' ') == std::string::npos) {
        const bool codes = visible.size() != shown.size();
        // Asked of name, not shown: for a blank followed by ^1 the blank is already gone from
        // shown, yet the reason must mention it.
        const bool blank = name.find(' ') != std::string::npos;
        why.push_back(codes && blank ? "only blanks and colour codes"
                      : codes        ? "only colour codes"
                                     : "only blanks");
        return {Nameless, JoinWords(why, ", ")};
    }
    // ^0abc comes out as abc with a reason; !!! also has no letter or digit but comes through
    // unchanged, so it gets none.
    if (!HasLetterOutsideBlack(shown)) {
        std::string plain;
        for (char c : visible)
            if (static_cast<unsigned char>(c) >= 32 && c != 127)
                plain += c;
        if (plain.find_first_not_of(' ') == std::string::npos) {
            why.push_back("only control characters");
            return {Nameless, JoinWords(why, ", ")};
        }
        if (plain != shown)
            why.push_back("no letter or digit outside black, so colour codes "
                          "and control characters are dropped");
        shown = plain;
    }
    if (dots)
        why.insert(why.begin(), "characters above 127 show as dots");
    if (percent)
        why.insert(why.begin() + (dots ? 1 : 0), "% shows as a dot");
    // The cut was noted first, so earlier changes are put in ahead of it. leading goes in last at
    // the same place and so stands before runs, giving the order dots, %, leading, runs, cut.
    const std::size_t blankAt = (dots ? 1 : 0) + (percent ? 1 : 0);
    if (runs)
        why.insert(why.begin() + blankAt, "at most 3 blanks in a row");
    if (leading)
        why.insert(why.begin() + blankAt, "blanks at the start are dropped");
    return {shown, JoinWords(why, ", ")};
}

std::string NameStatusSize(const std::string& name, std::optional<std::size_t> savedBytes) {
    std::string size =
        std::to_string(name.size()) + " of " + std::to_string(ServerNameBytes) + " bytes";
    // Zero is not the same as no value: it says a removal was just made and found nothing to drop.
    if (savedBytes)
        size += *savedBytes == 0   ? " (no needless codes)"
                : *savedBytes == 1 ? " (1 byte saved)"
                                   : " (" + std::to_string(*savedBytes) + " bytes saved)";
    return size;
}

TStatusParts NameStatusParts(const std::string& name, std::optional<std::size_t> savedBytes) {
    TStatusParts parts;
    parts.head = NameStatusSize(name, savedBytes);
    const TServerName server = ServerShownName(name);
    if (!server.why.empty() && server.shown.empty()) {
        parts.head += "    Servers: " + server.why; // no name to draw: it may not get there
    } else if (!server.why.empty()) {
        parts.head += "    Servers show:";
        parts.shown = server.shown;
        parts.tail = "(" + server.why + ")";
    }
    return parts;
}

std::string NameStatusLine(const std::string& name, std::optional<std::size_t> savedBytes) {
    const TStatusParts parts = NameStatusParts(name, savedBytes);
    // For a%b the line ends in "Servers show: a.b (% shows as a dot)". An empty tail means that
    // head already says everything.
    return parts.tail.empty() ? parts.head : parts.head + " " + parts.shown + " " + parts.tail;
}
