// The settings file: an INI-style text file of sections and key=value entries, held in memory as
// the lines read, so that a rewrite keeps unknown sections, keys, comments and stray lines in
// their places. Values are bytes as they stand; no character set is converted.
//
// Reading: LF, CR and CR LF end a line; every line is trimmed of bytes 0 to 32 at both ends and
// empty lines are dropped. ";" starts a comment, "[name]" a section (the name not trimmed again),
// any other line holding "=" inside a section is an entry. Lookups ignore the case of A to Z only,
// and the first of duplicated sections or keys counts. A leading UTF-8 byte-order mark is dropped.
// A line ending in "\" is an ordinary line.
//
// A file larger than kIniMaxFileSize is not read: no settings file grows that large, and the model
// of one would take many times its size in memory. Nor is one written: UpdateFile refuses it.
//
// Writing changes the model only; UpdateFile() replaces the file on disk in one atomic step.
// Section and key names given to the write calls must hold no line break, a key no "=" and no
// leading ";", and neither may begin or end with a byte of code 32 or less: such names cannot be
// read back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

constexpr std::size_t kIniMaxFileSize = 16u << 20;

class TIniFile {
  public:
    // Reads the file at path at once when it exists; a missing file gives an empty model.
    explicit TIniFile(const std::string& path);

    // The stored value, without one pair of matching quotes around it; def when the section or
    // key is missing. An empty stored value is returned as it is, not def.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) const;
    // The value as a signed 32-bit decimal integer; def when it is missing or not such a number.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;

    // Replaces the value of an existing key in place, or appends the key at the end of its
    // section (appending the section at the end of the file when it is missing). An empty value
    // removes the key instead. A value is quoted when needed so that ReadString gives it back
    // unchanged. A value holding a CR or LF, which the file cannot hold, is never cut: the model
    // stays as it was, the call returns false, and Refused() names the key from then on.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    // Removes every section of that name with all its lines, comments included.
    void EraseSection(const std::string& section);

    // The section names in file order, duplicates included; the header-less block is not one.
    std::vector<std::string> ReadSections() const;
    // The keys of the first section of that name, in order, duplicates included.
    std::vector<std::string> ReadSection(const std::string& section) const;

    // errno of the attempt to read the file in the constructor: 0 when it was read or does not
    // exist, EISDIR for a folder, EINVAL for any other entry that is not a regular file, EFBIG for
    // a file larger than kIniMaxFileSize.
    int LoadError() const { return loadError_; }
    // LoadError in the user's words.
    static std::string LoadErrorText(int err);
    const std::string& FileName() const { return path_; }

    // Writes the whole model to the file atomically and returns 0 or an errno value. The new
    // content goes into "<file>.new" beside the file (a link at the path is followed to the file
    // it names), created afresh, fsynced and renamed over the file. The old file stays whole on
    // any failure; a crash leaves at most that one temporary file, which the next save replaces.
    // EINVAL, with nothing written, after a refused write; EFBIG, with nothing written, when the
    // text is larger than kIniMaxFileSize, which reading would refuse.
    int UpdateFile() const;

    // The first write refused since the file was read or its text set, so a caller can tell the
    // user before anything reaches the disk; UpdateFile writes nothing while there is one.
    struct TRefusedWrite {
        std::string section;
        std::string key;
    };
    const std::optional<TRefusedWrite>& Refused() const { return refused_; }
    // Whether WriteString can store this value.
    static bool CanHold(const std::string& value);

    // Replaces the model with the parse of text, or renders the model as the file's bytes.
    void SetText(const std::string& text);
    std::string Text() const;
    // Text().size(), counted without making the text.
    std::size_t TextSize() const;

  private:
    enum class TLineKind { Entry, Comment, Other };
    struct TLine {
        TLineKind kind;
        std::string text;  // the trimmed line; for an entry, the key
        std::string value; // an entry's stored value, quotes included
    };
    // Names folded to lower case A to Z, to the index of their first occurrence. Built at the
    // first lookup, so that a caller reading every key of a long section takes linear time.
    using TNameIndex = std::unordered_map<std::string, std::size_t>;
    struct TSection {
        std::string name;
        bool headerless; // the block of lines after a leading comment, before the first header
        std::vector<TLine> lines;
        mutable TNameIndex keys = {};
        mutable bool keysIndexed = false;
    };

    // Index of the first section or entry of that name; npos when there is none.
    std::size_t FindSection(const std::string& name) const;
    static std::size_t FindKey(const TSection& section, const std::string& key);
    // Appends a line to a section, keeping its key index.
    static void AddLine(TSection& section, TLine line);
    // Hands the file's bytes to out (a string, or a counter of them) piece by piece.
    template <class TOut> void Render(TOut& out) const;

    std::string path_;
    int loadError_ = 0;
    std::optional<TRefusedWrite> refused_;
    std::vector<TSection> sections_;
    mutable TNameIndex sectionIndex_;
    mutable bool sectionsIndexed_ = false;
};
