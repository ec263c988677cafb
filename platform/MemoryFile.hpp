// A file that lives in memory alone (memfd), for code that writes through a descriptor when the
// caller wants the bytes: nothing reaches a disk, and the file goes with the object.
#pragma once

#include "platform/UniqueFd.hpp"

#include <string>

class TMemoryFile {
  public:
    // Makes the file; name is what /proc shows for it. 0 or an errno value.
    int Create(const char* name);
    int Fd() const { return fd_.Get(); }
    // Back to the start, for reading what was written through Fd. 0 or an errno value.
    int Rewind();
    // Everything written so far, read from the start into bytes (replacing them).
    int ReadAll(std::string& bytes);

  private:
    TUniqueFd fd_;
};
