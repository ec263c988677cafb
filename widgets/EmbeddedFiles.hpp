// Pictures the build embeds into the program, decoded (see ui/art/embed_art.cpp), found by file
// name.
#pragma once

#include <cstddef>

struct TEmbeddedFile {
    const char* name;
    int width, height;
    const unsigned char* rgba; // width x height pixels, row by row, not premultiplied
};

extern const TEmbeddedFile kEmbeddedFiles[];
extern const std::size_t kEmbeddedFileCount;
