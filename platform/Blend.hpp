// Filling and blending TImages. Colours are mixed in a gamma-expanded space, E(v) ~ v^1.7 with 0
// and 255 mapped to 0 and 65535, and compressed back with the inverse power: mixing there keeps
// light shapes on dark backgrounds from looking thin, which a plain average of the bytes does.
#pragma once

#include "platform/Image.hpp"

#include <cstdint>

std::uint16_t GammaExpand(std::uint8_t v);
std::uint8_t GammaCompress(std::uint16_t e);

// Every pixel of image becomes color.
void Fill(TImage& image, TBGRAPixel color);

// Multiplies src onto dst with src's top-left corner at (x, y); only the overlap is touched. Each
// colour channel becomes the product of the two (as fractions of 255, in the expanded space) and
// the alpha becomes src's, so a white pixel keeps dst's colour and src's transparency carries over.
void Multiply(TImage& dst, const TImage& src, int x, int y);

// Lays src over dst with src's top-left corner at (x, y), cut at dst's edges. dst is taken as
// opaque and keeps its alpha: src alpha 0 leaves a pixel, 255 replaces its colour, anything else
// mixes the two in proportion to the alpha, in the expanded space.
void LayOnto(TImage& dst, const TImage& src, int x, int y);
