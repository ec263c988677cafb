#include "platform/IniFile.hpp"

#include "platform/AsciiCase.hpp"
#include "platform/FileOps.hpp"
#include "platform/FileRead.hpp"
#include "platform/TempFile.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <utility>

namespace {

constexpr std::size_t npos = std::string::npos;

// The cast keeps bytes from 128 up, negative where char is signed, from counting as blank.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string Trim(const std::string& s, std::size_t begin, std::size_t end) {
    while (begin < end && IsBlank(s[begin]))
        ++begin;
    while (end > begin && IsBlank(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// Reading trims the value and strips one pair of matching quotes, so a value that would lose
// bytes to either is stored inside double quotes; the reader then strips exactly those. So is a
// value ending in "]" after a key beginning with "[", whose line would read as a section header.
std::string EncodeValue(const std::string& key, const std::string& v) {
    // v must not be empty, or front and back are undefined; WriteString deals with an empty value
    // before calling. A value "x" with its own quotes is stored as ""x"" and reads back as "x".
    if (IsBlank(v.front()) || IsBlank(v.back()) || IsQuote(v.front()) || IsQuote(v.back()) ||
        (!key.empty() && key.front() == '[' && v.back() == ']'))
        return '"' + v + '"';
    return v;
}

} // namespace

TIniFile::TIniFile(const std::string& path) : path_(path) {
    std::string text;
    const int err = ReadRegularFile(path, kIniMaxFileSize, text);
    // A path through something that is no folder names nothing, as far as settings go.
    if (err == ENOENT || err == ENOTDIR)
        return;
    // A missing file has returned above and counts as empty settings; any other failure is kept
    // here and nothing is parsed.
    loadError_ = err;
    if (!err)
        SetText(text);
}

std::string TIniFile::LoadErrorText(int err) {
    if (err == EINVAL)
        return "it is not a regular file";
    if (err == EFBIG)
        return "it is larger than " + std::to_string(kIniMaxFileSize >> 20) + " MiB";
    return ErrorText(err);
}

// Replaces everything held and forgets a refused write, so UpdateFile can save again.
void TIniFile::SetText(const std::string& text) {
    refused_.reset();
    sections_.clear();
    sectionIndex_.clear();
    sectionsIndexed_ = false;
    // A UTF-8 byte order mark left in place would hide the "[" of a header on the first line.
    std::size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == npos)
            end = text.size();
        const std::string line = Trim(text, pos, end);
        // Without a final line end, end is text.size(), which compare accepts, and pos lands one
        // past it and ends the loop.
        pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (line.empty())
            continue;

        if (line[0] == ';') {
            // A comment before the first header opens a headerless section, which takes every line
            // up to that header.
            if (sections_.empty())
                sections_.push_back({"", true, {}});
            sections_.back().lines.push_back({TLineKind::Comment, line, ""});
        } else if (line[0] == '[' && line.back() == ']') {
            // Both tests passing means at least two characters, so size() - 2 cannot wrap.
            sections_.push_back({line.substr(1, line.size() - 2), false, {}});
        } else if (sections_.empty()) {
            // Lines before the first header and without a leading comment are dropped.
        } else if (sections_.back().headerless) {
            // Even a line with "=" is kept as plain text here, so no lookup finds it.
            sections_.back().lines.push_back({TLineKind::Other, line, ""});
        } else if (const std::size_t eq = line.find('='); eq != npos) {
            // The first "=" splits, so "a = b=c" gives key "a" and value "b=c". Quotes stay in the
            // stored value until ReadString strips them.
            sections_.back().lines.push_back(
                {TLineKind::Entry, Trim(line, 0, eq), Trim(line, eq + 1, line.size())});
        } else {
            sections_.back().lines.push_back({TLineKind::Other, line, ""});
        }
    }
}

template <class TOut> void TIniFile::Render(TOut& out) const {
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const TSection& s = sections_[i];
        if (!s.headerless) {
            out += '[';
            out += s.name;
            out += "]\n";
        }
        for (const TLine& l : s.lines) {
            out += l.text;
            if (l.kind == TLineKind::Entry) {
                out += '=';
                out += l.value;
            }
            out += '\n';
        }
        if (!s.headerless && i + 1 < sections_.size())
            out += '\n';
    }
}

namespace {

struct TByteCount {
    std::size_t bytes = 0;
    void operator+=(char) { ++bytes; }
    void operator+=(const char* s) { bytes += std::char_traits<char>::length(s); }
    void operator+=(const std::string& s) { bytes += s.size(); }
};

} // namespace

std::string TIniFile::Text() const {
    std::string out;
    out.reserve(TextSize());
    Render(out);
    return out;
}

std::size_t TIniFile::TextSize() const {
    TByteCount count;
    Render(count);
    return count.bytes;
}

int TIniFile::UpdateFile() const {
    if (refused_)
        return EINVAL;
    const std::string text = Text();
    if (text.size() > kIniMaxFileSize)
        return EFBIG;
    return ReplaceFileContents(path_, text);
}

// Fills the index although const, so threads sharing one object need a lock even for reading.
// emplace keeps the first position: with [A] at 0 and [a] at 2, both names give 0.
std::size_t TIniFile::FindSection(const std::string& name) const {
    if (!sectionsIndexed_) {
        sectionIndex_.reserve(sections_.size());
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            if (!sections_[i].headerless)
                sectionIndex_.emplace(AsciiLowered(sections_[i].name), i);
        }
        sectionsIndexed_ = true;
    }
    const auto it = sectionIndex_.find(AsciiLowered(name));
    return it == sectionIndex_.end() ? npos : it->second;
}

std::size_t TIniFile::FindKey(const TSection& section, const std::string& key) {
    if (!section.keysIndexed) {
        // After an erase the map still holds the old positions, which emplace would not replace.
        section.keys.clear();
        section.keys.reserve(section.lines.size());
        for (std::size_t i = 0; i < section.lines.size(); ++i) {
            if (section.lines[i].kind == TLineKind::Entry)
                section.keys.emplace(AsciiLowered(section.lines[i].text), i);
        }
        section.keysIndexed = true;
    }
    const auto it = section.keys.find(AsciiLowered(key));
    return it == section.keys.end() ? npos : it->second;
}

void TIniFile::AddLine(TSection& section, TLine line) {
    // Appending moves no other line, so a built index needs just this one entry; size() before the
    // push_back is the new line's position.
    if (section.keysIndexed && line.kind == TLineKind::Entry)
        section.keys.emplace(AsciiLowered(line.text), section.lines.size());
    section.lines.push_back(std::move(line));
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) const {
    const std::size_t si = FindSection(section);
    if (si == npos)
        return def;
    const std::size_t ki = FindKey(sections_[si], key);
    if (ki == npos)
        return def;
    const std::string& v = sections_[si].lines[ki].value;
    // The size test keeps a lone quote character from being taken as both ends of a pair.
    if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
    const std::string s = ReadString(section, key, "");
    // from_chars takes a "-" but no "+"; a "+" followed by another sign stays invalid.
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
        ++first;
    int value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    // The whole text has to be a number: "12px" stops at the "p" and gives def, as do an empty or
    // missing value and one too large for int.
    if (first == last || ec != std::errc() || end != last)
        return def;
    return value;
}

bool TIniFile::CanHold(const std::string& value) {
    return value.find_first_of("\r\n") == std::string::npos;
}

bool TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    if (!CanHold(value)) {
        // Only the first refusal is remembered, with its section and key.
        if (!refused_)
            refused_ = TRefusedWrite{section, key};
        return false;
    }
    const std::string& v = value;
    std::size_t si = FindSection(section);
    // An empty value deletes the entry. The section stays, even without lines, and deleting what
    // is not there also succeeds.
    if (v.empty()) {
        if (si != npos) {
            std::vector<TLine>& lines = sections_[si].lines;
            const std::size_t ki = FindKey(sections_[si], key);
            if (ki != npos) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(ki));
                sections_[si].keysIndexed = false; // the later lines moved up
            }
        }
        return true;
    }
    if (si == npos) {
        si = sections_.size();
        sections_.push_back({section, false, {}});
        // FindSection has already built the index and will not do so again, so the new section is
        // entered by hand.
        sectionIndex_.emplace(AsciiLowered(section), si);
    }
    // Taken only now, since the push_back above may move the sections.
    TSection& s = sections_[si];
    // An existing entry keeps its place and its own spelling of the key.
    const std::size_t ki = FindKey(s, key);
    if (ki != npos)
        s.lines[ki].value = EncodeValue(s.lines[ki].text, v);
    else
        AddLine(s, {TLineKind::Entry, key, EncodeValue(key, v)});
    return true;
}

// The result can be ignored, as the digits of an int hold no line end.
void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::EraseSection(const std::string& section) {
    const std::string lowered = AsciiLowered(section);
    const auto named = [&lowered](const TSection& s) {
        return !s.headerless && AsciiLowered(s.name) == lowered;
    };
    sections_.erase(std::remove_if(sections_.begin(), sections_.end(), named), sections_.end());
    sectionIndex_.clear(); // the later sections moved up
    sectionsIndexed_ = false;
}

std::vector<std::string> TIniFile::ReadSections() const {
    std::vector<std::string> names;
    // A repeated name is listed each time, though lookups reach only its first section.
    for (const TSection& s : sections_) {
        if (!s.headerless)
            names.push_back(s.name);
    }
    return names;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
    std::vector<std::string> keys;
    const std::size_t si = FindSection(section);
    if (si == npos)
        return keys;
    // Keys come in file order and as spelled there, repeated ones included.
    for (const TLine& l : sections_[si].lines) {
        if (l.kind == TLineKind::Entry)
            keys.push_back(l.text);
    }
    return keys;
}
