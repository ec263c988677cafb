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

    std::vector<std::string> why;
    std::string shown = name;
    bool dots = false;
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) > 127) {
            c = '.';
            dots = true;
        }
    }
    if (dots)
        why.push_back("letters above 127 show as dots");
    if (shown.size() > ServerNameBytes) {
        shown.resize(ServerNameBytes);
        why.push_back("cut at " + std::to_string(ServerNameBytes) + " bytes");
    }
    // A cut never leaves only codes: 35 is odd, and a lone "^" at the end is seen as it stands.
    if (StripColorCodes(shown).empty())
        return {Nameless, "colour codes alone are no name"};
    return {shown, JoinWords(why, ", ")};
}

std::string NameStatusLine(const std::string& name, std::optional<std::size_t> savedBytes) {
    std::string line =
        std::to_string(name.size()) + " of " + std::to_string(ServerNameBytes) + " bytes";
    if (savedBytes)
        line += *savedBytes == 0   ? " (no needless codes)"
                : *savedBytes == 1 ? " (1 byte saved)"
                                   : " (" + std::to_string(*savedBytes) + " bytes saved)";
    const TServerName server = ServerShownName(name);
    if (!server.why.empty())
        line += "    Servers show: " + server.shown + " (" + server.why + ")";
    return line;
}
