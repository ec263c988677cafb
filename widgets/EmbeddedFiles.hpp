// Files the build embeds into the program (see ui/art/embed.cmake), found by file name.
#pragma once

#include <cstddef>

struct TEmbeddedFile {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

extern const TEmbeddedFile kEmbeddedFiles[];
extern const std::size_t kEmbeddedFileCount;
