// What the core did, told to the user: every box that follows a save, the start-up check of the
// config file and the glyph loading. Each text stands here once.
#pragma once

#include "gamecfg/BatchSave.hpp"
#include "gamecfg/ConfigRewrite.hpp"
#include "gamecfg/GamePaths.hpp"
#include "model/Settings.hpp"
#include "names/Glyphs.hpp"

#include <cstddef>
#include <string>
#include <vector>

// Saves name into path; a missing file is asked about and created on Yes, a failure gets its
// box. A declined question gives the Missing result, which is no success.
TSaveResult SaveNameAsking(const std::string& path, const std::string& name);

// The error box of a failed save; nothing for a success or a declined question.
void ReportSaveFailure(const TSaveResult& result);

// The box after a successful save of the one configured file; a note (such as the name the game
// will still start with) goes under its text and makes it a warning.
void ReportConfigSaved(const std::string& note = {});

// The summary of a batch whose files each reported on their own as they were saved.
// A note goes under the text of a success, as for ReportConfigSaved.
void ReportBatch(const TBatchResult& result, const std::string& note = {});

// The warning for a configured file that was not found at start-up.
void ReportConfigCheck(TConfigCheck check);

// The warning for a settings file at path that exists but could not be read, so that the
// defaults are used; nothing when unreadable, the reason, is empty.
void ReportSettingsLoad(const std::string& path, const std::string& unreadable);

// The warning for a stored name kept out of the name box: shownBytes is the size it would take
// there, capacity the most the box holds.
void ReportSavedNameKept(const std::string& path, std::size_t shownBytes, std::size_t capacity);

// One error box per settings file that was not written at exit.
void ReportSettingsSave(const std::vector<TSettingsFailure>& failures);
// A favourite refused because the settings file would then be too large to read back.
void ReportFavoriteTooLarge(const std::string& path, std::size_t size);

// For a batch the run's end cut short, or whose summary box it closed: on standard error, each of
// its files as saved (it holds the name now) or not saved, in the batch's order, since no box can
// be shown any more.
void ReportUntoldBatch(const TBatchSoFar& batch);

// At start-up, for a batch whose outcome the last run could not show: which files got the name.
// Nothing for an empty one.
void ReportLastRunSave(const TUntoldSave& save);

// For glyphs that failed to load: one line on standard error and an error box with the same
// words, because a program started from a desktop has no terminal to show. Returns load.ok.
bool ReportGlyphLoad(const TGlyphLoad& load);
