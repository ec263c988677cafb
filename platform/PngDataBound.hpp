// A bound on the image data of a PNG file. The data is a zlib stream; a few kilobytes of it can
// inflate to gigabytes, which a decoder would work through before it notices. Whatever decodes PNG
// files checks it before it inflates more than the rows need (DecodePng: when libpng reads on
// after the last row, warns or fails).
#pragma once

#include <cstdint>
#include <string>

// The bytes the image data of a PNG with this header must inflate to: one filter byte and the
// packed pixels of each row, for each of the seven passes when interlaced. An unknown colour type
// counts as the widest pixel (64 bits); the result saturates instead of overflowing.
std::uint64_t PngImageDataSize(std::uint32_t width, std::uint32_t height, int bitDepth,
                               int colourType, bool interlaced);

// Inflates the IDAT chunks of a PNG file with a fixed buffer and refuses, with a reason, as soon
// as they yield more than the header's size needs. Anything it cannot judge (a short header, data
// zlib cannot read, too little data) is left to the decoder, which refuses it with its own reason.
bool CheckPngImageData(const std::string& bytes, std::string& reason);
