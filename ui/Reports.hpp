// What the core did, told to the user: every box that follows a save, the start-up check of the
// config file and the glyph loading. Each text stands here once.
#pragma once

#include "gamecfg/ConfigRewrite.hpp"
#include "gamecfg/GamePaths.hpp"
#include "model/SaveOperation.hpp"
#include "model/Settings.hpp"
#include "names/Glyphs.hpp"

#include <cstddef>
#include <string>
#include <vector>

// The error box of a failed save; nothing for a success or a declined question.
void ReportSaveFailure(const TSaveResult& result);

// The error box of one file of a save as it fails: a config file as ReportSaveFailure tells it, a
// later start-up file with the file it really is, when a link leads there, and what is left.
void ReportFileFailure(const TFileSave& file);

// The box after a save: its success with what the game will start with, or the summary of a
// batch. Nothing after Cancel, or after the save made again once the game quit (its failures have
// had their boxes).
void ReportSaveOutcome(const TSaveOutcome& outcome);

// The warning for a configured file that was not found at start-up.
void ReportConfigCheck(TConfigCheck check, const std::string& previous,
                       const std::string& chosen);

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
