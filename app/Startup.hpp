// Module initialisation, the start-up sequence, the event loop and shut-down.
#pragma once

#include "ui/Dialogs.hpp"
#include "ui/frmuAbout.hpp"
#include "ui/frmuCfg.hpp"
#include "ui/frmuFav.hpp"
#include "ui/frmuMain.hpp"
#include "ui/frmuModSelect.hpp"

// The five windows: the main window first, then the four dialogs, each built when first wanted.
// Start-up destroys them only after the settings have been written.
struct TWindows {
    TfrmMain main;
    TDialogs dialogs;
};

// Module initialisation: empties the two mod lists and installs the favourites hooks.
void InitModules();

// Puts SavedName into the main window's edit box as a program change of its text: an empty
// SavedName changes nothing and keeps the name read from the game file. When the settings stored
// no name, the name read from the game file takes SavedName's place; "player" stays only when
// that file gave no name or an empty one. A stored name the box cannot hold whole is not put
// there; a box says so and the settings file keeps it.
void ShowSavedName();

// Everything after the toolkit has been initialised: loads the glyphs, creates the windows, reads
// the settings and the game file, runs the main window until it closes and writes the settings.
// Returns the exit status: non-zero when the glyphs cannot be loaded, before any window exists.
int RunApplication();
