// The favourites in the settings file: section Favorites, Count, then one numbered key per name.
#pragma once

#include "model/Model.hpp"

class TIniFile;

// Appends to the model's favourites the names under keys 1 .. Count, in order, empty ones
// skipped.
void LoadFavorites(const TIniFile& ini, TModel& model);

// Writes the model's favourites, or these names as the favourites; numbered keys beyond the new
// count are left in the file, and LoadFavorites never reads them.
void SaveFavorites(const TModel& model, TIniFile& ini);
void SaveFavorites(const TStringList& names, TIniFile& ini);
