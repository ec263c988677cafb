// Colouring letters in turn and removing needless colour codes. Needs no display; the drawing
// tests read the committed glyphs from the source tree's chars/.
#include "common/uCommon.hpp"
#include "names/ColorCodes.hpp"
#include "names/Glyphs.hpp"
#include "names/NameTools.hpp"
#include "platform/Blend.hpp"
#include "platform/PngLoader.hpp"
#include "support/Pixels.hpp"
#include "support/ScannedName.hpp"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// The glyphs this test program draws with.
TGlyphSet Glyphs;

// The range is a half-open span of byte offsets into name, counting the bytes of colour codes too.
// In "^4Rocket" the code fills offsets 0 and 1, so 3 to 6 picks out "ock". The cases also fix the
// edge rules: equal offsets mean the whole name, a reversed pair is swapped, and an end past the
// name is cut to its length.
struct TTurnCase {
    const char* label;
    std::string name;
    std::size_t start, end;
    std::string expected;
};

TEST(ColorLettersInTurn, Cases) {
    const TTurnCase cases[] = {
        {"whole name", "Rocket", 0, 0, "^1R^2o^3c^4k^5e^6t"},
        {"blanks keep no code", "A B", 0, 0, "^1A ^2B"},
        {"after ^8 comes ^1", "abcdefghij", 0, 0, "^1a^2b^3c^4d^5e^6f^7g^8h^1i^2j"},
        {"codes inside are replaced", "^4Ab^5c", 0, 0, "^1A^2b^3c"},
        {"the colour after comes back", "^4Rocket", 3, 6, "^4R^1o^2c^3k^4et"},
        {"white comes back after the range", "abc", 0, 2, "^1a^2b^7c"},
        {"a code after the range needs no other", "ab^5c", 0, 2, "^1a^2b^5c"},
        {"blanks only after the range", "ab  ", 0, 2, "^1a^2b  "},
        {"no code back when the colour is the same", "^2abc", 3, 4, "^2a^1b^2c"},
        {"a range starting inside a code takes it in", "x^3yz", 2, 4, "x^1y^3z"},
        {"a range ending inside a code takes it in", "ab^3c", 0, 3, "^1a^2b^3c"},
        {"a reversed range", "abc", 2, 0, "^1a^2b^7c"},
        {"a range past the end", "ab", 1, 99, "a^1b"},
        {"a caret is coloured like a letter", "^^11", 0, 1, "^1^^11"},
        // Without a code between them, the caret and the digit after would become a code.
        {"a caret never meets a digit", "^^11", 0, 3, "^1^^11"},
        {"blanks only in the range", "a  b", 1, 3, "a  b"},
        {"bytes above 127 show in the game", "\xc3\xa9", 0, 0, "^1\xc3^2\xa9"},
        {"empty name", "", 0, 0, ""},
        {"codes only", "^1^2", 0, 0, ""},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the label tells
    // which one failed.
    for (const TTurnCase& c : cases)
        EXPECT_EQ(ColorLettersInTurn(c.name, c.start, c.end, GameBlankChars()).name, c.expected)
            << c.label;
}

TEST(ColorLettersInTurn, ReportsTheEditedRange) {
    const TEditedName edited = ColorLettersInTurn("^4Rocket", 3, 6, GameBlankChars());
    EXPECT_EQ(edited.start, 3u);
    EXPECT_EQ(edited.end, 12u); // "^4R^1o^2c^3k" ends before the ^4 put back
    // An empty range away from the start still colours the whole name, so the reported range has
    // to grow to cover all of the result, codes included.
    const TEditedName whole = ColorLettersInTurn("ab", 1, 1, GameBlankChars());
    EXPECT_EQ(whole.start, 0u);
    EXPECT_EQ(whole.end, whole.name.size());
}

// Random names and ranges: the visible text never changes, the range's letters take 1 .. 8 in
// turn, and every other letter keeps its colour (a blank's colour shows nowhere).
TEST(ColorLettersInTurn, KeepsTheTextAndTheColoursAfterTheRange) {
    // A fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(15);
    // The caret is repeated so that codes, and carets next to codes, turn up often. The 9 follows
    // a caret without forming a code, and the space is there as a blank.
    const std::string alphabet = "^^^012789ab \xe9";
    const TBlankChars blank = GameBlankChars();
    for (int round = 0; round < 3000; ++round) {
        std::string name(random() % 20, ' ');
        for (char& c : name)
            c = alphabet[random() % alphabet.size()];
        const std::size_t start = random() % (name.size() + 1);
        // The end lies between start and the name's length, so the range can be empty, which
        // selects the whole name. The checks below therefore use the range reported back, not the
        // one asked for.
        const std::size_t end = start + random() % (name.size() - start + 1);
        const TEditedName edited = ColorLettersInTurn(name, start, end, blank);
        const TScanned before = Scan(name), after = Scan(edited.name);
        // This must hold before the loop below, which uses one index for the colours of both
        // scans.
        ASSERT_EQ(after.visible, before.visible) << name;
        // Byte offsets become positions among the visible characters. For "^4Rocket" with 3 to 6,
        // the prefix "^4R" shows one character and "^4R^1o^2c^3k" shows four, so ahead is 1,
        // inside is 3, and positions 1 to 3 are the coloured ones. Taking the prefix from the old
        // name relies on the edit leaving everything before edited.start alone.
        const std::size_t ahead = Scan(name.substr(0, edited.start)).visible.size();
        const std::size_t inside = Scan(edited.name.substr(0, edited.end)).visible.size() - ahead;
        int next = 1;
        for (std::size_t i = 0; i < after.visible.size(); ++i) {
            const bool inRange = i >= ahead && i < ahead + inside;
            // Skipping a blank also leaves next as it is, since a blank uses up no colour: "A B"
            // becomes "^1A ^2B".
            if (blank[static_cast<unsigned char>(after.visible[i])])
                continue;
            if (!inRange) {
                ASSERT_EQ(after.colors[i], before.colors[i])
                    << name << " [" << start << "," << end << ") -> " << edited.name << " char "
                    << i;
            } else {
                ASSERT_EQ(after.colors[i], next) << name << " char " << i;
                // Steps from 1 to 8 and back: 7 gives 8, and 8 % 8 + 1 gives 1.
                next = next % 8 + 1;
            }
        }
    }
}

struct TRemoveCase {
    const char* label;
    std::string name;
    std::string expected;
};

// Two tests share this table: one compares the resulting strings, the other draws each name before
// and after. A new row therefore has to hold for the committed glyphs as well as for the game's
// blanks. Names start in colour 7, which is why a leading ^7 can go.
const TRemoveCase kRemoveCases[] = {
    {"a leading ^7", "^7Name", "Name"},
    {"a code followed by a code", "^1^2Name", "^2Name"},
    {"a repeat of the colour in force", "^1Red^1Rocket", "^1RedRocket"},
    {"a code at the end", "Name^1", "Name"},
    {"a code before only blanks", "Name^1   ", "Name   "},
    {"a code between blanks", "Na ^1 ^2me", "Na  ^2me"},
    {"a repeat across a blank", "^1R ^1e d", "^1R e d"},
    {"all of them", "^7^3Bo^3b^7^7", "^3Bob"},
    {"black and orange", "^0Black^0^8Or^8ange^8", "^0Black^8Orange"},
    {"codes only", "^1^2^3", ""},
    {"empty", "", ""},
    {"nothing to remove", "^1Red^7Rocket", "^1Red^7Rocket"},
    {"a caret before a code stays a caret", "^^7a", "^a"},
    {"9 is no colour", "^9^7x", "^9x"},
    {"a code before ^9 colours it", "^1^9", "^1^9"},
    {"bytes above 127 show in the game", "a^1\xe9", "a^1\xe9"},
    // Dropping the code would join the caret and the digit into a new code.
    {"a caret never meets a digit", "^^71", "^^71"},
    // A server drops leading blanks, and cuts runs of more than three blanks, which codes end.
    {"no leading blank made", "^1 ^2x", "^1 ^2x"},
    {"a leading blank kept as it is", " ^7x", " x"},
    {"no run of four blanks made", "^1a  ^1  b", "^1a  ^1  b"},
    {"a run of three blanks is fine", "^1a  ^1 b", "^1a   b"},
};

TEST(RemoveNeedlessColorCodes, Cases) {
    for (const TRemoveCase& c : kRemoveCases)
        EXPECT_EQ(RemoveNeedlessColorCodes(c.name, GameBlankChars()), c.expected) << c.label;
}

TEST(GameBlankChars, AreTheGamesEmptyGlyphs) {
    const TBlankChars blank = GameBlankChars();
    int count = 0;
    for (int c = 0; c < 256; ++c)
        count += blank[static_cast<std::size_t>(c)];
    // The total together with the seven codes below proves the set exact: no other character may
    // count as blank.
    EXPECT_EQ(count, 7);
    for (int c : {5, 12, 14, 15, 22, 27, 32})
        EXPECT_TRUE(blank[static_cast<std::size_t>(c)]) << c;
}

// Refills the whole shared glyph set, so each test that draws or replaces glyphs calls it first
// and drops what an earlier test put in. A failed ASSERT leaves this function, not the test that
// called it.
void LoadCommittedGlyphs() {
    for (std::size_t c = 0; c < Glyphs.size(); ++c) {
        std::string reason;
        const std::string path = MARLIX_SOURCE_DIR "/chars/" + std::to_string(c) + ".png";
        ASSERT_TRUE(LoadPng(path, Glyphs[c], reason)) << path << ": " << reason;
    }
}

TImage Filled(int w, int h, TBGRAPixel p) {
    TImage image(w, h);
    Fill(image, p);
    return image;
}

TEST(BlankGlyphs, OnlyGlyphsThatDrawTheSameInEveryColour) {
    LoadCommittedGlyphs();
    struct {
        const char* label;
        TImage glyph;
        bool blank;
    } const cases[] = {
        {"empty", Filled(16, 16, Rgba(0, 0, 0, 0)), true},
        {"opaque black", Filled(16, 16, Rgba(0, 0, 0, 255)), true},
        {"white", Filled(16, 16, Rgba(255, 255, 255, 128)), false},
        {"smaller than a cell: the rest shows the colour", Filled(15, 16, Rgba(0, 0, 0, 0)), false},
        {"larger than a cell, empty", Filled(20, 20, Rgba(0, 0, 0, 0)), true},
    };
    for (const auto& c : cases) {
        // The slot of the space is used because the game draws nothing there, so the result
        // depends on the glyph alone. The 'a' check below is the reverse: an empty glyph is not
        // enough when the game's own font shows the character.
        Glyphs[32] = c.glyph;
        EXPECT_EQ(BlankGlyphs(Glyphs)[32], c.blank) << c.label;
    }
    Glyphs['a'] = Filled(16, 16, Rgba(0, 0, 0, 0));
    EXPECT_FALSE(BlankGlyphs(Glyphs)['a']) << "a letter the game's font draws";
}

// Each call starts from a fresh panel of the same grey, so two results can differ only through the
// names drawn.
TImage Drawn(const std::string& name) {
    TImage panel = Filled(600, 40, Rgba(72, 72, 72, 255));
    DrawColoredName(Glyphs, name, panel);
    return panel;
}

// Checks three things for one name: the picture stays the same, the name gets no longer, and a
// second pass finds nothing more to remove. The blanks are worked out from Glyphs on each call, so
// replaced glyphs count at once.
void ExpectDrawsTheSame(const std::string& name) {
    const std::string removed = RemoveNeedlessColorCodes(name, BlankGlyphs(Glyphs));
    ASSERT_TRUE(Drawn(removed).pixels == Drawn(name).pixels) << name << " -> " << removed;
    ASSERT_LE(removed.size(), name.size());
    ASSERT_EQ(RemoveNeedlessColorCodes(removed, BlankGlyphs(Glyphs)), removed) << name;
}

void ExpectRandomNamesDrawTheSame(unsigned seed) {
    std::mt19937 random(seed);
    // The NUL is appended as a character because building a string from a literal stops at the
    // first NUL. Byte 5 is a blank other than the space.
    const std::string alphabet = std::string("^^^^0123456789 ab\x05\xe9") + '\0';
    for (int round = 0; round < 2000; ++round) {
        std::string name(random() % 30, ' ');
        for (char& c : name)
            c = alphabet[random() % alphabet.size()];
        ExpectDrawsTheSame(name);
    }
}

TEST(RemoveNeedlessColorCodes, DrawsPixelForPixelAsBefore) {
    LoadCommittedGlyphs();
    for (const TRemoveCase& c : kRemoveCases)
        ExpectDrawsTheSame(c.name);
    ExpectRandomNamesDrawTheSame(1);
}

// A glyph set in which the space shows and 5 is empty: the space's colour must stay.
TEST(RemoveNeedlessColorCodes, FollowsTheGlyphsInUse) {
    LoadCommittedGlyphs();
    // With a visible space, the ^1 in "a^1 " colours something and has to stay, whereas the game's
    // blanks would let it go. Byte 5 remains empty, so the code before it is still dropped.
    Glyphs[32] = Filled(16, 16, Rgba(255, 255, 255, 255));
    Glyphs[5] = Filled(16, 16, Rgba(0, 0, 0, 0));
    EXPECT_EQ(RemoveNeedlessColorCodes("a^1 ", BlankGlyphs(Glyphs)), "a^1 ");
    EXPECT_EQ(RemoveNeedlessColorCodes("a^1\x05", BlankGlyphs(Glyphs)), "a\x05");
    // Another seed tries different names, now against the replaced glyphs.
    ExpectRandomNamesDrawTheSame(2);
}

} // namespace
