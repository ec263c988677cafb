#include "model/FavoritesFile.hpp"

#include "platform/IniFile.hpp"

#include <charconv>
#include <set>
#include <string>

// Only keys present in the section can give a name, so the loop runs over those rather than up
// to a hand-edited Count of two billion.
void LoadFavorites(const TIniFile& ini, TModel& model) {
    const int count = ini.ReadInteger("Favorites", "Count", 0);
    std::set<int> numbers;
    for (const std::string& key : ini.ReadSection("Favorites")) {
        int number = 0;
        const char* end = key.data() + key.size();
        const auto [next, error] = std::from_chars(key.data(), end, number);
        if (error == std::errc() && next == end && number >= 1 && number <= count &&
            key == std::to_string(number))
            numbers.insert(number);
    }
    TStringList names;
    for (int number : numbers) {
        const std::string name = ini.ReadString("Favorites", std::to_string(number), "");
        if (!name.empty())
            names.push_back(name);
    }
    model.AddFavorites(names);
}

void SaveFavorites(const TModel& model, TIniFile& ini) {
    SaveFavorites(model.Favorites(), ini);
}

void SaveFavorites(const TStringList& names, TIniFile& ini) {
    ini.WriteInteger("Favorites", "Count", static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
        ini.WriteString("Favorites", std::to_string(i + 1), names[i]);
}
