// The game's console as the tests' oracle: how OpenArena 0.8.8 cuts the text of a config file it
// runs into command lines, and a command line into tokens, written straight from the engine's
// rules over the whole text at once (no streaming, no lookahead tricks), so that the streaming
// splitter can be checked against it. Checked against the game itself in nameline_test.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace game {

constexpr std::size_t MaxLine = 1024; // the console's line buffer, its NUL included

// The command lines the game runs for a config file, in order. The game reads the file up to its
// first NUL and adds a line feed. Comment and quote state is scanned from each line's start; the
// /* and // states last from one line to the next and are what the scan ended in, also when the
// line was cut after MaxLine - 1 bytes (the next byte is dropped).
inline std::vector<std::string> Commands(const std::string& file) {
    std::string text = file.substr(0, file.find('\0'));
    text.push_back('\n');
    std::vector<std::string> lines;
    bool inStar = false;
    bool inSlash = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const char* t = text.data() + start;
        const std::size_t size = text.size() - start;
        int quotes = 0;
        std::size_t i = 0;
        for (; i < size; ++i) {
            if (t[i] == '"')
                ++quotes;
            if (!(quotes & 1)) {
                if (i < size - 1) {
                    if (!inStar && t[i] == '/' && t[i + 1] == '/') {
                        inSlash = true;
                    } else if (!inSlash && t[i] == '/' && t[i + 1] == '*') {
                        inStar = true;
                    } else if (inStar && t[i] == '*' && t[i + 1] == '/') {
                        inStar = false;
                        ++i;
                        break;
                    }
                }
                if (!inSlash && !inStar && t[i] == ';')
                    break;
            }
            if (!inStar && (t[i] == '\n' || t[i] == '\r')) {
                inSlash = false;
                break;
            }
        }
        if (i >= MaxLine - 1)
            i = MaxLine - 1;
        lines.emplace_back(t, i);
        start += i == size ? size : i + 1;
    }
    return lines;
}

// The tokens of one command line, as the console's tokenizer gives them.
inline std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    const char* text = line.c_str();
    for (;;) {
        for (;;) {
            while (*text && static_cast<signed char>(*text) <= ' ')
                ++text;
            if (!*text || (text[0] == '/' && text[1] == '/'))
                return tokens;
            if (text[0] != '/' || text[1] != '*')
                break;
            while (*text && (text[0] != '*' || text[1] != '/'))
                ++text;
            if (!*text)
                return tokens;
            text += 2;
        }
        std::string token;
        if (*text == '"') {
            ++text;
            while (*text && *text != '"')
                token.push_back(*text++);
            tokens.push_back(token);
            if (!*text)
                return tokens;
            ++text;
            continue;
        }
        while (static_cast<signed char>(*text) > ' ' && *text != '"' &&
               !(text[0] == '/' && (text[1] == '/' || text[1] == '*')))
            token.push_back(*text++);
        tokens.push_back(token);
        if (!*text)
            return tokens;
    }
}

inline bool SameWord(const std::string& a, const char* b) {
    std::string lower;
    for (char c : a)
        lower.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    return lower == b;
}

// Where the value of a name command starts among the tokens: 2 for seta, set, sets or setu
// (any ASCII case) of the setting name, with a value or not; 1 for the setting's own command
// with a value (`name Two Words`); 0 for any other command.
inline std::size_t NameValueAt(const std::vector<std::string>& t) {
    if (t.size() < 2)
        return 0;
    if (SameWord(t[1], "name") && (SameWord(t[0], "seta") || SameWord(t[0], "set") ||
                                   SameWord(t[0], "sets") || SameWord(t[0], "setu")))
        return 2;
    return SameWord(t[0], "name") ? 1 : 0;
}

inline bool IsNameCommand(const std::vector<std::string>& t) {
    return NameValueAt(t) != 0;
}

// The name the game holds after running file: the value of its last name command that has one,
// its value tokens joined by one blank; none when no command sets it. The setting's own command
// is an unknown command until a seta/set/sets/setu with a value has made the setting.
inline std::optional<std::string> LoadsName(const std::string& file) {
    std::optional<std::string> name;
    for (const std::string& line : Commands(file)) {
        const std::vector<std::string> t = Tokens(line);
        const std::size_t at = NameValueAt(t);
        if (at == 0 || t.size() <= at || (at == 1 && !name))
            continue;
        name = t[at];
        for (std::size_t i = at + 1; i < t.size(); ++i)
            name = *name + " " + t[i];
    }
    return name;
}

} // namespace game
