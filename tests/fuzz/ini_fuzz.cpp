// Fuzzes the INI parser with a property: parsing a file, writing it and parsing that again gives
// the same lookups, the second write is byte for byte the first, and a value written into the file
// reads back unchanged.
#include "platform/IniFile.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const std::string kDef = "\x01<default>";

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "ini_fuzz: property broken: %s\n", what);
        std::abort();
    }
}

TIniFile Parse(const std::string& text) {
    TIniFile ini("");
    ini.SetText(text);
    return ini;
}

void RequireSameLookups(const TIniFile& a, const TIniFile& b) {
    const auto sections = a.ReadSections();
    Require(sections == b.ReadSections(), "section list");
    for (const std::string& s : sections) {
        const auto keys = a.ReadSection(s);
        Require(keys == b.ReadSection(s), "key list");
        for (const std::string& k : keys) {
            Require(a.ReadString(s, k, kDef) == b.ReadString(s, k, kDef), "text value");
            Require(a.ReadInteger(s, k, -7) == b.ReadInteger(s, k, -7), "integer value");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const TIniFile first = Parse(input);
    const std::string written = first.Text();
    TIniFile second = Parse(written);
    RequireSameLookups(first, second);
    Require(second.Text() == written, "rewrite is stable");

    // The last bytes of the input, without line breaks, become a value written to the first key
    // of the first section (or a new one).
    std::string value;
    for (std::size_t i = size > 24 ? size - 24 : 0; i < size; ++i) {
        if (input[i] != '\r' && input[i] != '\n')
            value += input[i];
    }
    if (value.empty())
        return 0;
    const auto sections = second.ReadSections();
    const std::string section = sections.empty() ? "F" : sections.front();
    const auto keys = second.ReadSection(section);
    const std::string key = keys.empty() ? "k" : keys.front();
    second.WriteString(section, key, value);
    const TIniFile third = Parse(second.Text());
    Require(third.ReadString(section, key, kDef) == value, "written value reads back");
    return 0;
}
