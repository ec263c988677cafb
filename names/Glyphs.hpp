// The glyph set and what is drawn with it: coloured names on the preview panels and the
// character map. Pixels are TImages; the windows turn them into what the toolkit shows.
#pragma once

#include "names/NameTools.hpp"
#include "platform/Image.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <string>

constexpr int kGlyphCell = 16; // every character takes a cell of 16 x 16 pixels
constexpr std::size_t kGlyphCount = 128;

// The glyph of each of the game font's characters, by code; loaded once at start-up.
using TGlyphSet = std::array<TImage, kGlyphCount>;
constexpr int kCharMapColumns = 16;
constexpr int kCharMapRows = 8;
constexpr int kCharMapWidth = kCharMapColumns * kGlyphCell;
constexpr int kCharMapHeight = kCharMapRows * kGlyphCell;

struct TGlyphLoad {
    bool ok = true;
    std::string path;   // the file that failed
    std::string reason; // why, in the user's words

    explicit operator bool() const { return ok; }
};

// Where the glyphs are looked for: whether this program is an installed one, and the user's own
// glyph folder (with a trailing "/").
struct TGlyphPlaces {
    bool installed = false;
    std::string perUserFolder;

    // This process's: from its program file and HOME.
    static TGlyphPlaces OfThisProgram();
};

// Fills glyphs from chars/0.png .. chars/127.png under the current working folder, in that
// order, stopping at the first file that is missing or not a decodable PNG, which the result
// names. An installed Marlix takes the user's own set in ~/.marlix/chars/ instead, when that holds
// all 128 files.
TGlyphLoad LoadCharImages(TGlyphSet& glyphs);
// The same from places given. Besides the files it reads only the locale, for the system's text
// of a file error, so it may run on a thread of its own while the main thread starts the toolkit
// once the locale has been set.
TGlyphLoad LoadCharImages(const TGlyphPlaces& places, TGlyphSet& glyphs);

// The folder, with a trailing "/", whose glyphs LoadCharImages loads: perUserFolder for an
// installed program when every one of its 128 files exists (whether they load is checked then),
// else chars/.
std::string ChooseGlyphFolder(bool installed, const std::string& perUserFolder);

// Draws name centred on panel, which holds the panel's opaque pixels as painted. Each visible
// character takes one cell, its glyph tinted with its colour code's colour; bytes above 127 leave
// their cell empty; colour codes take no room. An empty name draws nothing.
void DrawColoredName(const TGlyphSet& glyphs, const std::string& name, TImage& panel);

// DrawColoredName with every glyph's strokes edged by one pixel of black or white, whichever
// stands out more from the glyph's colour, so that every colour code reads on any background, as
// the game keeps names readable with a shadow. For the lists; the previews draw names plain.
void DrawOutlinedName(const TGlyphSet& glyphs, const std::string& name, TImage& panel);
// Black or white, whichever contrasts more with colour: at least 4.5 to 1 for any colour.
TBGRAPixel OutlineColour(TBGRAPixel colour);
// The WCAG contrast ratio of two colours (1 to 21), or of two relative luminances.
double ContrastRatio(TBGRAPixel a, TBGRAPixel b);
double ContrastRatio(double a, double b);

// The game's blank characters whose glyph in glyphs also draws the same in every colour, so
// a code before them changes nothing on the previews either.
TBlankChars BlankGlyphs(const TGlyphSet& glyphs);

// Runs draw on canvas as if its pixels were factor times larger: on a canvas factor times smaller
// (rounded up) holding every factor-th pixel of canvas, whose pixels then each fill a square of
// factor x factor on canvas. So glyphs come out enlarged pixel for pixel, as the game enlarges its
// font. A factor of 1 draws on canvas itself.
void DrawEnlarged(TImage& canvas, int factor, const std::function<void(TImage& canvas)>& draw);

// Lays every glyph, untinted and at its own size, onto map (kCharMapWidth x kCharMapHeight, painted
// by the caller): code c at column c % 16, row c / 16, column by column, so where larger glyphs
// overlap the later code lies on top.
void DrawCharMap(const TGlyphSet& glyphs, TImage& map);

// The code a mouse release at (x, y) on the character map inserts, or -1 for none. button is
// numbered as GDK does (1 = left); only the left one inserts. The toolkit also reports releases
// outside the map; their cell is found with the same arithmetic, taken modulo 256.
int CharMapHitTest(int button, int x, int y);
