// A favourites list stored the way the favourites window stores it, for settings tests and their
// driver: Count, then one numbered key per name; empty names are skipped on reading.
#pragma once

#include "common/uCommon.hpp"
#include "platform/IniFile.hpp"

#include <string>

inline TStringList TestFavorites;
inline bool TestHookSawIniFile = false;

inline void LoadTestFavorites() {
    TestHookSawIniFile = IniFile != nullptr;
    const int count = IniFile->ReadInteger("Favorites", "Count", 0);
    for (int i = 1; i <= count; ++i) {
        const std::string name = IniFile->ReadString("Favorites", std::to_string(i), "");
        if (!name.empty())
            TestFavorites.push_back(name);
    }
}

inline void SaveTestFavorites() {
    TestHookSawIniFile = IniFile != nullptr;
    IniFile->WriteInteger("Favorites", "Count", static_cast<int>(TestFavorites.size()));
    for (std::size_t i = 0; i < TestFavorites.size(); ++i)
        IniFile->WriteString("Favorites", std::to_string(i + 1), TestFavorites[i]);
}
