// Decoding PNG files into TImages with libpng. PNG only: an SVG or GIF named .png is refused by
// its signature. Every chunk's CRC is checked as libpng reads it, through to the end chunk, and a
// file that ends early or holds too little image data is refused.
#pragma once

#include "platform/Image.hpp"

#include <string>

// Larger images are refused before any pixel is decoded.
constexpr int kPngMaxSide = 1024;

// Fills image from PNG bytes: 8 bits a channel (16-bit channels keep their high byte), alpha as
// stored or 255 when the file has none, and every pixel with alpha 0 all zeros. On failure returns
// false with a short reason (e.g. "not a PNG file") and leaves image as it was.
bool DecodePng(const std::string& bytes, TImage& image, std::string& reason,
               int maxSide = kPngMaxSide);

// DecodePng of the file at path; an unreadable file gives the system's reason.
bool LoadPng(const std::string& path, TImage& image, std::string& reason,
             int maxSide = kPngMaxSide);
