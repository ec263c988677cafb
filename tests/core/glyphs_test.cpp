// Drawing names and the character map with a glyph set, the hit test, and loading the glyph files.
// Needs no display. The loading tests work in a temporary folder that they make the current
// working folder for the time of each test.
#include "common/uCommon.hpp"
#include "names/ColorCodes.hpp"
#include "names/Glyphs.hpp"
#include "platform/Blend.hpp"
#include "support/MessageRecorder.hpp"
#include "support/Pixels.hpp"
#include "support/TempDir.hpp"
#include "ui/Reports.hpp"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The glyphs this test program draws with.
TGlyphSet Glyphs;

const TBGRAPixel kGrey = Rgba(72, 72, 72, 255);

// Glyph c has a pixel of its own at every (gx, gy), opaque and with white's multiplication leaving
// it as it is, so a panel pixel tells which glyph and which of its pixels lies there.
TImage CodedGlyph(int code, int w = kGlyphCell, int h = kGlyphCell) {
    TImage g(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            g.At(x, y) = Rgba(code, x * 16 + y, 200, 255);
    return g;
}

void UseCodedGlyphs() {
    for (int c = 0; c < 128; ++c)
        Glyphs[c] = CodedGlyph(c);
}

void UseGlyphs(TBGRAPixel pixel) {
    for (TImage& g : Glyphs) {
        g = TImage(kGlyphCell, kGlyphCell);
        Fill(g, pixel);
    }
}

TImage Panel(int w, int h, TBGRAPixel background = kGrey) {
    TImage p(w, h);
    Fill(p, background);
    return p;
}

void ExpectSameImage(const TImage& actual, const TImage& expected) {
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    int wrong = 0;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x)
            if (actual.At(x, y) != expected.At(x, y) && ++wrong <= 5) {
                ADD_FAILURE() << "at " << x << "," << y << ": "
                              << testing::PrintToString(actual.At(x, y)) << " instead of "
                              << testing::PrintToString(expected.At(x, y));
            }
    EXPECT_EQ(wrong, 0);
}

struct TPlacementCase {
    const char* label;
    int width, height;
    std::string name;
    int firstX, y;           // where the first visible character's cell lies
    std::vector<int> glyphs; // per visible character: its glyph, or -1 for an empty cell
    friend void PrintTo(const TPlacementCase& c, std::ostream* os) { *os << c.label; }
};

const TPlacementCase kPlacements[] = {
    {"main preview", 424, 40, "ab", 196, 12, {'a', 'b'}},
    {"favourites preview", 441, 33, "abc", 196, 8, {'a', 'b', 'c'}},
    {"codes take no width", 424, 40, "^7a^7^7b^7", 196, 12, {'a', 'b'}},
    {"a caret before a code is visible", 424, 40, "^^7a", 196, 12, {'^', 'a'}},
    {"caret and 9 are characters", 424, 40, "^9x", 188, 12, {'^', '9', 'x'}},
    {"27 characters start at -4", 424, 40, std::string(27, 'W'), -4, 12, std::vector<int>(27, 'W')},
    {"longer names are cut at both sides", 424, 40, std::string(60, 'M'), -268, 12,
     std::vector<int>(60, 'M')},
    {"odd sizes truncate", 15, 15, "a", -1, -1, {'a'}},
    {"bytes above 127 leave empty cells",
     424,
     40,
     "a\xC3\xA9z\x80",
     172,
     12,
     {'a', -1, -1, 'z', -1}},
    {"control codes have glyphs too",
     424,
     40,
     std::string("\x01\x1f\x7f", 3),
     188,
     12,
     {1, 31, 127}},
};

class NamePlacement : public testing::TestWithParam<TPlacementCase> {};

TEST_P(NamePlacement, CellsLieSideBySideFromTheCentredStart) {
    const TPlacementCase& c = GetParam();
    UseCodedGlyphs();
    TImage panel = Panel(c.width, c.height);
    TImage expected = panel;
    for (std::size_t i = 0; i < c.glyphs.size(); ++i)
        if (c.glyphs[i] >= 0)
            LayOnto(expected, Glyphs[c.glyphs[i]], c.firstX + 16 * static_cast<int>(i), c.y);
    DrawColoredName(Glyphs, c.name, panel);
    ExpectSameImage(panel, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NamePlacement, testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(DrawColoredName, NamesWithoutVisibleCharactersDrawNothing) {
    UseGlyphs(Rgba(255, 255, 255, 255));
    for (const char* name : {"", "^1", "^1^2^8", "^7"}) {
        TImage panel = Panel(424, 40);
        DrawColoredName(Glyphs, name, panel);
        ExpectSameImage(panel, Panel(424, 40));
    }
}

TEST(DrawColoredName, ComposesTheCellFromTheGlyphInTheCharactersColour) {
    TImage glyph(kGlyphCell, kGlyphCell); // transparent but for five pixels in its top row
    glyph.At(0, 0) = Rgba(255, 255, 255, 255);
    glyph.At(1, 0) = Rgba(0, 0, 0, 255);
    glyph.At(3, 0) = Rgba(255, 255, 255, 128);
    glyph.At(4, 0) = Rgba(128, 128, 128, 255);
    Glyphs['A'] = glyph;
    TImage panel = Panel(16, 16);
    DrawColoredName(Glyphs, "^1A", panel);
    EXPECT_EQ(panel.At(0, 0), Rgba(255, 0, 0, 255));   // white takes the colour
    EXPECT_EQ(panel.At(1, 0), Rgba(0, 0, 0, 255));     // black stays black
    EXPECT_EQ(panel.At(2, 0), kGrey);                  // transparent shows the panel
    EXPECT_EQ(panel.At(3, 0), Rgba(181, 48, 48, 255)); // half red over grey, mixed expanded
    EXPECT_EQ(panel.At(4, 0), Rgba(128, 0, 0, 255));
    EXPECT_EQ(panel.At(8, 8), kGrey);
}

TEST(DrawColoredName, EachCharacterTakesTheColourOfTheCodeBeforeIt) {
    UseGlyphs(Rgba(255, 255, 255, 255));
    TImage panel = Panel(424, 40);
    DrawColoredName(Glyphs, "^0a^1a^2a^3a^4a^5a^6a^7a^8a", panel); // 9 visible: first cell at 140
    for (int i = 0; i < 9; ++i) {
        const TClr& k = ColorTable[i];
        EXPECT_EQ(panel.At(140 + 16 * i + 8, 20), Rgba(k.red, k.green, k.blue, 255)) << "^" << i;
    }
}

TEST(DrawColoredName, EveryDrawingStartsInWhite) {
    UseGlyphs(Rgba(255, 255, 255, 255));
    TImage first = Panel(424, 40);
    DrawColoredName(Glyphs, "a^1", first);
    TImage second = Panel(424, 40);
    DrawColoredName(Glyphs, "a", second);
    ExpectSameImage(second, first);
    EXPECT_EQ(second.At(212, 20), Rgba(255, 255, 255, 255));
}

TEST(DrawColoredName, ASmallGlyphLeavesAnOpaqueBlockALargeOneIsCut) {
    UseGlyphs(Rgba(0, 0, 0, 0));
    TImage small(8, 8);
    Fill(small, Rgba(0, 0, 0, 255));
    Glyphs['s'] = small;
    Glyphs['L'] = CodedGlyph('L', 20, 20);
    TImage panel = Panel(48, 16);
    DrawColoredName(Glyphs, "^3sL\x80", panel); // cells at 0, 16 and 32
    TImage expected = Panel(48, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The rest of the small glyph's cell is an opaque block of the colour, yellow.
            expected.At(x, y) = x < 8 && y < 8 ? Rgba(0, 0, 0, 255) : Rgba(255, 255, 0, 255);
            // The large glyph's top-left 16 x 16 pixels times yellow: blue gone; the cell at 32
            // (a byte above 127) stays empty although the glyph is 20 wide.
            expected.At(16 + x, y) = Rgba('L', x * 16 + y, 0, 255);
        }
    ExpectSameImage(panel, expected);
}

// A 4 x 4 white square in the middle of a transparent cell, in every colour on the lists' plate:
// the pixels around its strokes are the edge colour, and every colour stands out from them, which
// plain drawing leaves blue and black short of.
TEST(DrawOutlinedName, EveryColourStandsOutFromTheEdgeAroundItsStrokes) {
    TImage square(kGlyphCell, kGlyphCell);
    for (int y = 6; y < 10; ++y)
        for (int x = 6; x < 10; ++x)
            square.At(x, y) = Rgba(255, 255, 255, 255);
    for (TImage& g : Glyphs)
        g = square;
    for (int code = 0; code <= 8; ++code) {
        SCOPED_TRACE(code);
        const std::string name = "^" + std::to_string(code) + "A";
        TImage plain = Panel(20, 20), edged = Panel(20, 20);
        DrawColoredName(Glyphs, name, plain);
        DrawOutlinedName(Glyphs, name, edged);
        const TClr& k = ColorTable[code];
        const TBGRAPixel stroke = Rgba(k.red, k.green, k.blue, 255);
        const TBGRAPixel edge = OutlineColour(stroke);
        // The cell lies at (2, 2): the square at 8..11, its edge one pixel round it.
        for (int i = 7; i <= 12; ++i)
            for (const auto& [x, y] :
                 {std::pair{i, 7}, std::pair{i, 12}, std::pair{7, i}, std::pair{12, i}})
                EXPECT_EQ(edged.At(x, y), edge) << x << "," << y;
        EXPECT_EQ(edged.At(9, 9), stroke);
        EXPECT_EQ(edged.At(6, 6), kGrey) << "nothing beyond the edge";
        EXPECT_GE(ContrastRatio(stroke, edge), 4.5);
        EXPECT_EQ(plain.At(7, 7), kGrey) << "the preview draws names plain";
        EXPECT_EQ(plain.At(9, 9), stroke);
    }
    EXPECT_LT(ContrastRatio(Rgba(0, 0, 255, 255), kGrey), 1.5) << "why blue needs the edge";
}

TEST(DrawCharMap, LaysEveryGlyphUntintedInItsCell) {
    UseCodedGlyphs();
    TImage map = Panel(kCharMapWidth, kCharMapHeight, Rgba(0, 0, 0, 255));
    DrawCharMap(Glyphs, map);
    for (int c = 0; c < 128; ++c)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(map.At(16 * (c % 16) + x, 16 * (c / 16) + y), Glyphs[c].At(x, y))
                    << "code " << c << " at " << x << "," << y;
}

TEST(DrawCharMap, LargeGlyphsAreWholeAndTheLaterColumnLiesOnTop) {
    UseGlyphs(Rgba(0, 0, 0, 0));
    TImage one(20, 20), sixteen(20, 20);
    Fill(one, Rgba(255, 0, 0, 255));     // column 1, row 0
    Fill(sixteen, Rgba(0, 0, 255, 255)); // column 0, row 1: drawn first, column by column
    Glyphs[1] = one;
    Glyphs[16] = sixteen;
    TImage map = Panel(kCharMapWidth, kCharMapHeight, Rgba(0, 0, 0, 255));
    DrawCharMap(Glyphs, map);
    EXPECT_EQ(map.At(35, 19), Rgba(255, 0, 0, 255)); // code 1 reaches into code 18's cell
    EXPECT_EQ(map.At(19, 35), Rgba(0, 0, 255, 255)); // code 16 into code 33's
    EXPECT_EQ(map.At(17, 17), Rgba(255, 0, 0, 255)); // both: code 1 came later
    EXPECT_EQ(map.At(36, 5), Rgba(0, 0, 0, 255));
}

TEST(CharMapHitTest, LeftReleasesGiveTheCodeUnderThePointer) {
    struct {
        int button, x, y, code;
    } const cases[] = {
        {1, 17, 33, 33},
        {1, 255, 127, 127},
        {1, 0, 0, 0},
        {1, 15, 15, 0},
        {1, 16, 0, 1},
        {3, 17, 33, -1},
        {2, 17, 33, -1},
        {1, 10, 130, -1},
        {1, -5, -5, 0},  // divisions truncate toward zero
        {1, -17, 0, -1}, // column -1: low 8 bits 255
        {1, 5, -16, -1}, // row -1: -16, low 8 bits 240
        {1, 300, 5, 18}, // right of the map: the arithmetic runs on into row 1
        {1, 0, 4096, 0}, // row 256: only the low 8 bits count
        {1, INT_MAX, INT_MAX, -1},
        {1, INT_MIN, INT_MIN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CharMapHitTest(c.button, c.x, c.y), c.code)
            << "button " << c.button << " at " << c.x << "," << c.y;
}

class LoadCharImagesTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.Path().empty());
        char cwd[4096];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        previous_ = cwd;
        ASSERT_EQ(::chdir(dir_.Path().c_str()), 0);
        for (TImage& g : Glyphs)
            g = TImage();
    }
    void TearDown() override { ASSERT_EQ(::chdir(previous_.c_str()), 0); }

    void WriteGlyphs() {
        const std::string glyph = TTempDir::Read(MARLIX_SOURCE_DIR "/chars/65.png");
        ASSERT_FALSE(glyph.empty());
        for (int c = 0; c < 128; ++c)
            dir_.Write("chars/" + std::to_string(c) + ".png", glyph);
    }

    // Runs LoadCharImages expecting it to fail with text, told on stderr and in one error box.
    void ExpectFailure(const std::string& text) {
        TMessageRecorder boxes;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ReportGlyphLoad(LoadCharImages(Glyphs)));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "marlix: " + text + "\n");
        EXPECT_EQ(boxes.boxes, (std::vector<TRecordedBox>{{"Error", text, TMsgKind::Error}}));
    }

    TTempDir dir_;
    std::string previous_;
};

TEST_F(LoadCharImagesTest, LoadsAll128FromTheWorkingFolder) {
    WriteGlyphs();
    TMessageRecorder boxes;
    EXPECT_TRUE(LoadCharImages(Glyphs));
    EXPECT_TRUE(boxes.boxes.empty());
    for (const TImage& g : Glyphs) {
        EXPECT_EQ(g.width, 16);
        EXPECT_EQ(g.height, 16);
    }
}

TEST_F(LoadCharImagesTest, StopsAtTheFirstMissingFile) {
    WriteGlyphs();
    ASSERT_EQ(::unlink("chars/5.png"), 0);
    ASSERT_EQ(::unlink("chars/9.png"), 0);
    ExpectFailure("Cannot load the glyph image chars/5.png: No such file or directory.");
    EXPECT_EQ(Glyphs[4].width, 16);
    EXPECT_TRUE(Glyphs[6].Empty()) << "nothing after the failing file is loaded";
}

TEST_F(LoadCharImagesTest, RefusesAFileThatIsNoPng) {
    WriteGlyphs();
    dir_.Write("chars/127.png", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    ExpectFailure("Cannot load the glyph image chars/127.png: not a PNG file.");
}

TEST_F(LoadCharImagesTest, RefusesAGlyphFarLargerThanACell) {
    WriteGlyphs();
    const std::string wide = TTempDir::Read(MARLIX_SOURCE_DIR "/tests/fixtures/png/too-wide.png");
    dir_.Write("chars/0.png", wide);
    ExpectFailure("Cannot load the glyph image chars/0.png: image of 1025 x 1 pixels, larger "
                  "than 256 on a side.");
}

// The committed art: every code must show in its colour code's colour, so its shapes are white,
// and every code but the space must be a shape of its own, since the character map offers them.
TEST_F(LoadCharImagesTest, TheCommittedSetIsWhiteOnTransparentAndEveryGlyphDistinct) {
    ASSERT_EQ(::chdir(MARLIX_SOURCE_DIR), 0);
    ASSERT_TRUE(LoadCharImages(Glyphs));
    for (int c = 0; c < 128; ++c) {
        SCOPED_TRACE("code " + std::to_string(c));
        const TImage& g = Glyphs[c];
        ASSERT_EQ(g.width, 16);
        ASSERT_EQ(g.height, 16);
        int shown = 0;
        for (const TBGRAPixel& p : g.pixels) {
            if (p.alpha == 0)
                continue;
            ++shown;
            ASSERT_EQ(p, Rgba(255, 255, 255, p.alpha));
        }
        EXPECT_EQ(shown == 0, c == ' ');
        for (int other = 0; other < c; ++other)
            EXPECT_NE(g.pixels, Glyphs[other].pixels) << "same as code " << other;
    }
}

// An installed Marlix takes the user's own set (say one imported from the game) only when it is
// complete; the program run from a checkout always takes chars/.
TEST_F(LoadCharImagesTest, AnInstalledProgramTakesACompletePerUserSet) {
    WriteGlyphs();
    const std::string own = dir_ / "own/";
    ASSERT_EQ(::mkdir(own.c_str(), 0755), 0);
    EXPECT_EQ(ChooseGlyphFolder(true, own), "chars/") << "empty";
    for (int c = 0; c < 127; ++c)
        dir_.Write("own/" + std::to_string(c) + ".png", "");
    EXPECT_EQ(ChooseGlyphFolder(true, own), "chars/") << "127 of 128";
    dir_.Write("own/127.png", "");
    EXPECT_EQ(ChooseGlyphFolder(true, own), own);
    EXPECT_EQ(ChooseGlyphFolder(false, own), "chars/") << "not installed";
    EXPECT_EQ(ChooseGlyphFolder(true, dir_ / "missing/"), "chars/");
}

TEST_F(LoadCharImagesTest, WithoutAGlyphFolderTheFirstFileIsMissing) {
    ExpectFailure("Cannot load the glyph image chars/0.png: No such file or directory.");
}

} // namespace
