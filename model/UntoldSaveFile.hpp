// A batch save whose outcome a run could not show, because the run ended in the middle of it or
// while its summary box was open: kept in the settings file, so that the next start tells which
// config files got the name and which did not.
#pragma once

#include "common/uCommon.hpp"
#include "gamecfg/BatchSave.hpp"

#include <cstddef>
#include <string>

class TIniFile;

// The paths listed may be fewer than the counts: a path with a line break, which the settings
// file cannot hold, is only counted.
struct TUntoldSave {
    std::string name;
    std::size_t savedCount = 0;
    std::size_t notSavedCount = 0;
    TStringList saved;    // hold the name now, in the batch's order
    TStringList notSaved; // did not get it
    bool Empty() const { return savedCount == 0 && notSavedCount == 0; }
};

TUntoldSave UntoldSaveOf(const TBatchSoFar& batch);

// The [Save Outcome] section; empty when there is none.
TUntoldSave LoadUntoldSave(const TIniFile& ini);
// Replaces the section with save, or removes it when save is empty.
void SaveUntoldSave(const TUntoldSave& save, TIniFile& ini);
