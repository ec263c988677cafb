/*
 * Builds the console command that sets a name, or gives the reason it cannot be used. The checks
 * run in a fixed order and the first failure supplies the reason.
 */
#include "names/ConsoleCommand.hpp"

namespace {

// Whether bytes are UTF-8 as the clipboard carries it: no overlong forms, no surrogates, nothing
// past U+10FFFF.
bool IsUtf8(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const std::size_t more = c < 0x80            ? 0
                                 : (c >> 5) == 0x6   ? 1
                                 : (c >> 4) == 0xE   ? 2
                                 : (c >> 3) == 0x1E  ? 3
                                                     : 4; // no lead byte
        // A sequence cut off by the end fails: two more bytes needed at index 3 of 5 reach index
        // 5. The added 1 lets a single byte through at the last index.
        if (more == 4 || i + more >= bytes.size() + (more == 0 ? 1 : 0))
            return false;
        // The mask drops the length bits of the lead byte: E2 82 AC starts as 2 and becomes
        // 0x20AC.
        unsigned long code = more == 0 ? c : c & (0x3F >> more);
        for (std::size_t k = 1; k <= more; ++k) {
            const unsigned char n = static_cast<unsigned char>(bytes[i + k]);
            if ((n & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (n & 0x3F);
        }
        // Smallest code that needs each length; C0 80 decodes to 0, below 0x80, so it is rejected
        // as overlong.
        static const unsigned long least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

} // namespace

bool ConsoleCommandFor(const std::string& name, std::string& command, std::string& why) {
    command = "/name \"" + name + "\"";
    why.clear();
    if (name.find('"') != std::string::npos)
        why = "a name with a double quote cannot be given in the game's console";
    // The cast keeps bytes from 128 up, parts of UTF-8 characters, from counting as negative and
    // so as control characters.
    for (char c : name)
        if (why.empty() && (static_cast<unsigned char>(c) < 32 || c == 127))
            why = "the game's console drops the control characters of a pasted name";
    if (why.empty() && !IsUtf8(name))
        why = "only UTF-8 text can be pasted into the game's console";
    // The wrapping adds 8 bytes to the name, and they count towards the limit.
    if (why.empty() && command.size() > ConsoleLineBytes)
        why = "the game's console line holds " + std::to_string(ConsoleLineBytes) +
              " bytes, and the command for this name is " + std::to_string(command.size());
    if (!why.empty())
        command.clear();
    return why.empty();
}
