// Folders watched for any change to the entries in them (inotify), for a main loop to wait on:
// when Fd() is readable, something changed; Drain() takes the news off before the next wait.
#pragma once

#include "platform/UniqueFd.hpp"

#include <string>

class TFolderWatch {
  public:
    // Starts the watch, with no folder yet. 0 or an errno value; the system may have no inotify.
    int Open();
    bool IsOpen() const { return fd_.IsOpen(); }
    int Fd() const { return fd_.Get(); }
    // Reports writes to, and the making, removing, renaming and attribute changes of, the
    // entries of folder, and the folder's own removal or move.
    int Add(const std::string& folder);
    // Reads every pending event; what changed is for the caller to look up.
    void Drain();

  private:
    TUniqueFd fd_;
};
