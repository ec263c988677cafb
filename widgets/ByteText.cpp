#include "widgets/ByteText.hpp"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

// Bytes an entry cannot show as they are become one character each: the control codes a character
// of a default desktop's fonts (DejaVu Sans) that looks like the game's glyph for that code, every
// other byte U+10FF00 + byte. The thick frame of codes 1 to 9 is made of block quadrants, the thin
// one of 18 to 26 of box-drawing corners and one-eighth blocks, so each edge shows its side.
constexpr std::uint32_t kEscapeBase = 0x10FF00;
constexpr std::uint32_t kControlChars[33] = {
    0x2219,                 // 0 a tiny dot
    0x259B, 0x2580, 0x259C, // 1 to 3: the thick frame's top
    0x258C, 0x2591, 0x2590, // 4 to 6: its sides, and the centre the game leaves empty
    0x2599, 0x2584, 0x259F, // 7 to 9: its bottom
    0x2582,                 // 10 the console cursor
    0x2588,                 // 11 a solid block
    0x25A1,                 // 12 a hollow block
    0x25B6,                 // 13 pointing right
    0x25C6,                 // 14 a diamond
    0x25CB,                 // 15 a ring
    0x27E6, 0x27E7,         // 16, 17 brackets
    0x250C, 0x2594, 0x2510, // 18 to 20: the thin frame's top
    0x258F, 0x253C, 0x2595, // 21 to 23: its sides and centre
    0x2514, 0x2581, 0x2518, // 24 to 26: its bottom
    0x25A8,                 // 27 hatching
    0x231E,                 // 28 a small corner tick
    0x25D6, 0x25AC, 0x25D7, // 29 to 31: a slider's left cap, track and right cap
    0x2190,                 // 127 pointing left
};
constexpr std::size_t kDeleteIndex = 32;

bool IsControl(std::uint32_t cp) {
    return cp < 0x20 || cp == 0x7F;
}

// The control byte that cp stands for, or -1.
int ControlOfChar(std::uint32_t cp) {
    for (std::size_t i = 0; i < std::size(kControlChars); ++i) {
        if (kControlChars[i] == cp) {
            return i == kDeleteIndex ? 0x7F : static_cast<int>(i);
        }
    }
    return -1;
}

// The characters escapes are made of; when they stand in a name themselves they are escaped too.
bool IsEscapeChar(std::uint32_t cp) {
    return cp >= kEscapeBase || ControlOfChar(cp) >= 0;
}

std::uint32_t EscapeOf(std::uint8_t byte) {
    if (byte == 0x7F) {
        return kControlChars[kDeleteIndex];
    }
    return byte < 0x20 ? kControlChars[byte] : kEscapeBase + byte;
}

std::uint8_t ByteOfEscape(std::uint32_t cp) {
    if (cp >= kEscapeBase) {
        return static_cast<std::uint8_t>(cp - kEscapeBase);
    }
    return static_cast<std::uint8_t>(ControlOfChar(cp));
}

// Length of the valid UTF-8 sequence starting at s[i] and its code point, or 0 when none starts.
std::size_t DecodeUtf8(const std::string& s, std::size_t i, std::uint32_t& cp) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = byte(i);
    std::size_t len;
    std::uint32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    if (cp < min || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        return 0;
    }
    return len;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool NeedsEscape(std::uint32_t cp) {
    return IsControl(cp) || IsEscapeChar(cp);
}

// One unit of the display text starts at bytes[i]: a character kept as it is (its length is
// returned), or a single escaped byte (escaped is set, 1 is returned). A character that needs
// escaping yields its lead byte alone; its continuation bytes cannot start a character, so each
// becomes a unit of its own.
std::size_t NextUnit(const std::string& bytes, std::size_t i, bool& escaped) {
    std::uint32_t cp = 0;
    const std::size_t len = DecodeUtf8(bytes, i, cp);
    escaped = len == 0 || NeedsEscape(cp);
    return escaped ? 1 : len;
}

} // namespace

std::string BytesToDisplay(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        bool escaped = false;
        const std::size_t len = NextUnit(bytes, i, escaped);
        if (escaped) {
            AppendUtf8(out, EscapeOf(static_cast<std::uint8_t>(bytes[i])));
        } else {
            out.append(bytes, i, len);
        }
        i += len;
    }
    return out;
}

std::size_t ByteOffsetOfChar(const std::string& bytes, std::size_t chars) {
    std::size_t i = 0;
    for (; i < bytes.size() && chars > 0; --chars) {
        bool escaped = false;
        i += NextUnit(bytes, i, escaped);
    }
    return i;
}

std::size_t CharIndexOfByte(const std::string& bytes, std::size_t offset) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < bytes.size() && i < offset; ++chars) {
        bool escaped = false;
        i += NextUnit(bytes, i, escaped);
    }
    return chars;
}

std::string DisplayToBytes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::uint32_t cp = 0;
        const std::size_t len = DecodeUtf8(text, i, cp);
        if (len == 0) {
            out += text[i++];
        } else if (IsEscapeChar(cp)) {
            out += static_cast<char>(ByteOfEscape(cp));
            i += len;
        } else {
            out.append(text, i, len);
            i += len;
        }
    }
    return out;
}
