// Where the settings file lives, and reading it at start-up and writing it at exit. All three work
// on the shared state of uCommon and report trouble through ShowMessageBox.
#pragma once

#include <cstddef>

// Local settings (marlix.ini in the working folder) when an entry writeconfighere exists there,
// else $HOME/.marlix/marlix.ini; creates that folder, one level only, ignoring every failure.
void InitPaths();

// True when LoadSettings found a stored name (General/Name), even an empty one.
extern bool SavedNameStored;

// SavedName, OAConfigFile and, through LoadFavoritesHook, the favourites. A file that exists but
// cannot be read gives a warning and the defaults, and keeps SaveSettings from overwriting it.
void LoadSettings();

// For a stored name the name box cannot hold: says so, and has SaveSettings leave the stored name
// in the file as it is, unless PlayerName changes before then. shownBytes is the size the name
// takes in the box, capacity the most the box holds.
void KeepSavedNameOutOfTheBox(std::size_t shownBytes, std::size_t capacity);

// Writes PlayerName, OAConfigFile and, through SaveFavoritesHook, the favourites, replacing the
// file in one atomic step. Every failure leaves the old file whole and shows an error box.
void SaveSettings();
