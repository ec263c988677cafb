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

} // namespace

TServerName ServerShownName(const std::string& name) {
    if (std::string refused = RefusedCharacters(name); !refused.empty())
        return {Nameless, refused};
    if (name.empty())
        return {Nameless, "the name is empty"};

    std::string shown;
    bool dots = false, leading = false, runs = false;
    int blanks = 0; // in a row, just before this byte
    for (char c : name) {
        if (static_cast<unsigned char>(c) > 127) {
            c = '.';
            dots = true;
        }
        if (c == ' ' && shown.empty()) {
            leading = true;
            continue;
        }
        if (c == ' ' && blanks == 3) {
            runs = true;
            continue;
        }
        blanks = c == ' ' ? blanks + 1 : 0;
        shown += c;
    }
    // The server cuts what is left after the blanks.
    const bool cut = shown.size() > ServerNameBytes;
    if (cut)
        shown.resize(ServerNameBytes);
    const std::string cutWhy = "cut at " + std::to_string(ServerNameBytes) + " bytes";

    const std::string visible = StripColorCodes(shown);
    if (visible.find_first_not_of(' ') == std::string::npos) {
        const bool codes = visible.size() != shown.size();
        const bool blank = name.find(' ') != std::string::npos;
        const std::string alone = codes && blank ? "only blanks and colour codes"
                                  : codes        ? "only colour codes"
                                                 : "only blanks";
        return {Nameless, cut ? cutWhy + ", " + alone : alone};
    }
    std::vector<std::string> why;
    if (dots)
        why.push_back("characters above 127 show as dots");
    if (leading)
        why.push_back("blanks at the start are dropped");
    if (runs)
        why.push_back("at most 3 blanks in a row");
    if (cut)
        why.push_back(cutWhy);
    return {shown, JoinWords(why, ", ")};
}

TStatusParts NameStatusParts(const std::string& name, std::optional<std::size_t> savedBytes) {
    TStatusParts parts;
    parts.head = std::to_string(name.size()) + " of " + std::to_string(ServerNameBytes) + " bytes";
    if (savedBytes)
        parts.head += *savedBytes == 0   ? " (no needless codes)"
                      : *savedBytes == 1 ? " (1 byte saved)"
                                         : " (" + std::to_string(*savedBytes) + " bytes saved)";
    const TServerName server = ServerShownName(name);
    if (!server.why.empty()) {
        parts.head += "    Servers show:";
        parts.shown = server.shown;
        parts.tail = "(" + server.why + ")";
    }
    return parts;
}

std::string NameStatusLine(const std::string& name, std::optional<std::size_t> savedBytes) {
    const TStatusParts parts = NameStatusParts(name, savedBytes);
    return parts.tail.empty() ? parts.head : parts.head + " " + parts.shown + " " + parts.tail;
}
