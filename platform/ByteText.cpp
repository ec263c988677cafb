#include "platform/ByteText.hpp"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::uint32_t kEscapeBase = 0x10FF00;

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

// The bytes shown by a stand-in rather than as themselves: the control codes, and every byte
// that is not UTF-8 on its own.
bool IsShownByStandIn(std::uint32_t code) {
    return code < 0x20 || code >= 0x7F;
}

// Whether cp is the stand-in for a byte, which DisplayToBytes turns back into that byte.
bool IsStandIn(std::uint32_t cp) {
    return cp >= kEscapeBase && IsShownByStandIn(cp - kEscapeBase);
}

// A character that would not read back as itself: a control code, or a stand-in's own bytes.
bool NeedsEscape(std::uint32_t cp) {
    return cp < 0x20 || cp == 0x7F || IsStandIn(cp);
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
            AppendUtf8(out, kEscapeBase + static_cast<std::uint8_t>(bytes[i]));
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
        } else if (IsStandIn(cp)) {
            out += static_cast<char>(cp - kEscapeBase);
            i += len;
        } else {
            out.append(text, i, len);
            i += len;
        }
    }
    return out;
}

std::string EscapeCharOf(unsigned char code) {
    std::string out;
    AppendUtf8(out, kEscapeBase + code);
    return out;
}

namespace {

// The display text's last character when it shows a line end: its length, else 0.
std::size_t TrailingLineEnd(const std::string& text) {
    if (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        return 1;
    for (const unsigned char code : {'\n', '\r'}) {
        const std::string shown = EscapeCharOf(code);
        if (text.size() >= shown.size() &&
            text.compare(text.size() - shown.size(), shown.size(), shown) == 0)
            return shown.size();
    }
    return 0;
}

} // namespace

TInsertion TakeInsertedText(const std::string& text, std::size_t room) {
    std::string kept = text;
    while (const std::size_t end = TrailingLineEnd(kept))
        kept.erase(kept.size() - end);
    const std::string bytes = DisplayToBytes(kept);
    if (bytes.find('\0') != std::string::npos)
        return {"", TInsertRefusal::ZeroByte};
    if (bytes.find_first_of("\r\n") != std::string::npos)
        return {"", TInsertRefusal::LineBreak};
    if (kept.size() > room)
        return {"", TInsertRefusal::TooLong};
    return {kept, TInsertRefusal::None};
}
