// A name drawn as the previews draw it, on a small plate of the previews' grey, for lists whose
// light background would hide white or yellow names.
#pragma once

#include "names/Glyphs.hpp"
#include "platform/Image.hpp"

#include <string>

// Centre; Right, shrinking a name too wide for the canvas (to half size at most, then cutting
// its end); RightCut, keeping full size and cutting a name too wide after the characters that
// fit, with a mark of three dots that shows it was cut.
enum class TPlateAlign { Centre, Right, RightCut };

// Pixels between the plate's edge and the glyphs.
constexpr int kPlateMargin = 2;

// Draws name onto canvas (opaque, the list row's colours) on a plate just larger than its glyphs,
// its strokes outlined so that every colour stands out (DrawOutlinedName),
// centred vertically and placed as align says, with kPlateMargin to the canvas's right edge for
// Right. A name wider than canvas is cut at both sides when centred, and shrunk to fit when
// right-aligned. A name with nothing visible draws nothing.
void DrawNamePlate(const TGlyphSet& glyphs, const std::string& name, TImage& canvas,
                   TPlateAlign align);
