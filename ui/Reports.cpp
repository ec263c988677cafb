/*
 * Turns the results of saves, settings loads and start-up checks into message boxes worded for the
 * player, and in two cases into lines on stderr. ReportSaveOutcome takes a whole finished save: it
 * gathers notes on the name the game will start with, then picks the box for a single config, a
 * batch or a save done in part. ReportFileFailure words the failure of one file and passes those
 * not marked later on to ReportSaveFailure. Nothing is kept between calls, so the functions need
 * no order among themselves, and results the player need not hear about return without a box.
 */
#include "ui/Reports.hpp"

#include "common/MessageBoxes.hpp"
#include "platform/IniFile.hpp"
#include "platform/PathRules.hpp"
#include "ui/ChainQuestions.hpp"

#include <algorithm>
#include <cstdio>

namespace {

const char* const kSaveErrorCaption = "OA Config File Error";
const char* const kSettingsCaption = "Settings File Error";

void ShowSaveError(const std::string& text) {
    ShowMessageBox(kSaveErrorCaption, text, TMsgKind::Error);
}

// Shared by the CloseFailed status and by the second box that ReportSaveFailure adds when
// oldFileNotClosed is set, so both say the same.
std::string OldFileNotClosedText(const std::string& path) {
    return "The config file: " + path + " could not be closed." + "No changes were made.";
}

// "a, b and c share one config file."
std::string SharedFileLine(const TStringList& mods) {
    std::string line;
    // The separator is chosen before each name: none before the first, " and " before the last, a
    // comma otherwise. Two names give "a and b", three give "a, b and c".
    for (std::size_t i = 0; i < mods.size(); ++i)
        line += (i == 0 ? "" : i + 1 == mods.size() ? " and " : ", ") + mods[i];
    return line + " share one config file.";
}

// Items one a line, of total in all; past the first few only how many more, so the box still
// fits on the screen when there are thousands.
std::string ListLines(const TStringList& items, std::size_t total) {
    // items may be shorter than total, since a caller can hold only the first few paths and a
    // count of the rest.
    constexpr std::size_t kListed = 20;
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < kListed; ++i)
        text += items[i] + "\n";
    // shown is what the loop really printed. With 25 items and a total of 25 it is 20 and the last
    // line says "and 5 more"; with 3 items and a total of 3 there is no last line. Comparing
    // before subtracting keeps the unsigned difference from wrapping.
    const std::size_t shown = std::min(items.size(), kListed);
    if (total > shown)
        text += "and " + std::to_string(total - shown) + " more\n";
    return text;
}

// The mods a stopped batch left.
std::string NotDoneLines(const TStringList& mods) {
    // An empty text tells ReportBatch that the batch was not stopped, so the heading must not
    // appear without mods under it.
    if (mods.empty())
        return {};
    return "Saving was stopped. Not saved:\n" + ListLines(mods, mods.size());
}

} // namespace

// Shows one failed save. Most cases return after their box; ReadFailed and WriteFailed break out
// of the switch instead, because there the old file may also have failed to close, which gets a
// second box.
void ReportSaveFailure(const TSaveResult& result) {
    const std::string& path = result.path;
    switch (result.status) {
    case TSaveStatus::Saved:
    case TSaveStatus::Created:
    // A missing file passes silently here, while ReportFileFailure does give it words for a later
    // file.
    case TSaveStatus::Missing:
        return;
    case TSaveStatus::NameRefused:
        ShowSaveError(result.why);
        return;
    case TSaveStatus::CannotOpen:
        ShowSaveError(" Th file: " + path + " cannot be opened." +
                      "Please set a valid config file in MARLIX configuration options.");
        return;
    case TSaveStatus::ReadFailed:
        ShowSaveError(" The config file could not be read.No changes were made.");
        break;
    case TSaveStatus::WriteFailed:
        ShowSaveError("A new file could not be written for: " + path + ". " +
                      "No changes were made.");
        break;
    case TSaveStatus::CloseFailed:
        // Returns rather than breaks: the check after the switch would show this same text twice.
        ShowSaveError(OldFileNotClosedText(path));
        return;
    case TSaveStatus::FinishFailed:
        ShowSaveError("The new OA config file could not be closed for: " + path + ". " +
                      "No changes were made.");
        return;
    case TSaveStatus::Busy:
        ShowSaveError("Another save into the folder of " + path +
                      " is still under way. Try again in a moment. No changes were made.");
        return;
    case TSaveStatus::RenameFailed:
        // The wording depends on whether a backup exists, since backupPath is named only when
        // there is one.
        ShowSaveError("Could not set the new file for: " + path + " as OA config file. " +
                      (result.backup == TBackupState::None
                           ? "The config file was left as it was; it has no backup."
                           : "The config file and its backup " + result.backupPath +
                                 " were left as they were."));
        return;
    }
    if (result.oldFileNotClosed)
        ShowSaveError(OldFileNotClosedText(path));
}

namespace {

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// What the game starts with for one target after a save, when it is not the saved name; empty
// when it is. In a batch the sentence names the mod before the name.
std::string StartNote(const TTargetOutcome& t, const std::string& name, bool batch) {
    // The checks run from the broadest obstacle to the narrowest: a file the game does not run,
    // one that could not be read, a name that cannot be told, and last a known name that differs
    // from the saved one. The later tests rely on the earlier ones having returned.
    const TModName& start = t.start;
    if (!start.runByGame)
        return "OpenArena does not run " + FileNamePart(t.target.path) +
               " at start-up, only q3config.cfg, so this save does not change the name it starts "
               "with.";
    // With nothing read there is nothing to claim about the start-up name, so no note is made.
    if (!start.readable)
        return {};
    const std::string in = batch ? "In " + GameOfMod(t.target.mod) + ", " : std::string();
    // Only the part of source after its first ": " is quoted, so "x.cfg: reason" ends the sentence
    // with "reason".
    if (!start.known)
        return in + "Marlix cannot tell which name OpenArena will start with: " +
               start.source.substr(start.source.find(": ") + 2) + ".";
    if (start.name == name)
        return {};
    // The source goes in brackets only when there is one: a start.name of Bob with the source
    // x.cfg reads: OpenArena will still start as "Bob" (x.cfg).
    return in + "OpenArena will still start as " +
           Quoted(start.name) + (start.source.empty() ? "" : " (" + start.source + ")") + ".";
}

std::string StartNotes(const TSaveOutcome& outcome) {
    // Joins the notes with single line breaks and none at either end. An empty result means that
    // nothing needs a warning, and the callers choose the kind of box by that.
    std::string notes;
    // Targets that were not saved are skipped, as a note speaks of what a save did or did not
    // change.
    for (const TTargetOutcome& t : outcome.targets)
        if (t.saved) {
            const std::string note = StartNote(t, outcome.name, outcome.batch);
            if (!note.empty())
                notes += (notes.empty() ? "" : "\n") + note;
        }
    // Added last and once for the whole save, because it depends on the running games and not on a
    // target.
    const std::string named = CommandLineNameNote(outcome.games);
    if (!named.empty())
        notes += (notes.empty() ? "" : "\n") + named;
    return notes;
}

// The same success text is shown either way, but a note raises the box from information to
// warning.
void ReportConfigSaved(const std::string& note) {
    if (note.empty())
        ShowMessageBox("Success", "OpenArena configuration file saved successfully.",
                       TMsgKind::Information);
    else
        ShowMessageBox("Success", "OpenArena configuration file saved successfully.\n\n" + note,
                       TMsgKind::Warning);
}

// A later file could not be changed: the config files have the name, the game does not.
void ReportSavedInPart(const TSaveOutcome& outcome, const std::string& notes) {
    // The std::string around the choice is needed: both branches are character pointers, which
    // cannot be joined to a literal with +.
    ShowMessageBox("Saved in part",
                   std::string(outcome.batch ? "The config files were" : "The config file was") +
                       " saved, but a later start-up file that sets another name could not be "
                       "changed." +
                       (notes.empty() ? "" : "\n\n" + notes),
                   TMsgKind::Warning);
}

// Picks one of three boxes: stopped without a failure, fully successful, or failed. The failure
// box also carries the mods left by a stop, so a batch that both failed and was stopped still gets
// a single box. The note appears only on success.
void ReportBatch(const TSaveOutcome& result, const std::string& note) {
    std::string shared;
    // Each line starts with its own line break, so the text can be appended as it is, or left
    // empty, in all three boxes.
    for (const TStringList& mods : result.shared)
        shared += "\n" + SharedFileLine(mods);
    const std::string notDone = NotDoneLines(result.notDone);
    if (result.failed.empty() && !notDone.empty()) {
        ShowMessageBox("Saving stopped", notDone + shared, TMsgKind::Information);
        return;
    }
    if (result.failed.empty()) {
        ShowMessageBox("Success",
                       "All config files saved successfully." +
                           (shared.empty() ? "" : "\n" + shared) +
                           (note.empty() ? "" : "\n\n" + note),
                       note.empty() ? TMsgKind::Information : TMsgKind::Warning);
        return;
    }
    std::string list;
    for (const std::string& path : result.failed)
        list += path + "\n";
    ShowMessageBox("Error",
                   "Error saving config files: \n" + list + (notDone.empty() ? "" : "\n") +
                       notDone + shared,
                   TMsgKind::Error);
}

} // namespace

void ReportUntoldBatch(const TBatchSoFar& batch) {
    // std::count returns a signed type, while the %zu below needs a std::size_t. The subtraction
    // from paths.size() expects saved to hold no more entries than paths.
    const std::size_t saved =
        static_cast<std::size_t>(std::count(batch.saved.begin(), batch.saved.end(), true));
    // Either the batch was stopped, or it had come to its end and its summary box was closed.
    std::fprintf(stderr, "marlix: the run ended %s (saved: %zu, not saved: %zu):\n",
                 batch.saved.size() < batch.paths.size()
                     ? "during a save of the name"
                     : "before the outcome of a save of the name was seen",
                 saved, batch.paths.size() - saved);
    // saved may be shorter than paths, and a path past its end was never reached, so it counts as
    // not saved. With 5 paths and saved holding true, false, true, the lines say saved for the
    // first and third, not saved for the other three.
    for (std::size_t i = 0; i < batch.paths.size(); ++i)
        std::fprintf(stderr, "marlix: %s: %s\n",
                     i < batch.saved.size() && batch.saved[i] ? "saved" : "not saved",
                     batch.paths[i].c_str());
}

void ReportLastRunSave(const TUntoldSave& save) {
    if (save.Empty())
        return;
    std::string text = "The last run of Marlix ended before it could show the outcome of saving "
                       "the name " +
                       save.name + ".\n";
    // The counts decide whether a section appears and how many are reported; the lists only supply
    // the paths to print. What was not saved comes first and also makes the box a warning.
    if (save.notSavedCount)
        text += "\nNot saved:\n" + ListLines(save.notSaved, save.notSavedCount);
    if (save.savedCount)
        text += "\nSaved:\n" + ListLines(save.saved, save.savedCount);
    ShowMessageBox("Save Outcome", text,
                   save.notSavedCount ? TMsgKind::Warning : TMsgKind::Information);
}

void ReportFileFailure(const TFileSave& file) {
    // Files not marked later use the general wording; the rest of this function is for later
    // start-up files, whose text speaks of the name in them and of links.
    if (!file.later) {
        ReportSaveFailure(file.result);
        return;
    }
    // The two paths differ when path leads elsewhere through a link. The message then names both,
    // and its ending tells the player to edit the target or replace the link.
    const bool link = file.realPath != file.path;
    const std::string which =
        link ? file.realPath + " (where the link " + file.path + " leads)" : file.path;
    std::string why;
    switch (file.result.status) {
    case TSaveStatus::Saved:
    case TSaveStatus::Created:
        return;
    case TSaveStatus::Missing:
        why = "it is gone";
        break;
    case TSaveStatus::CannotOpen:
        why = "Marlix cannot open it, or cannot write a new file in its folder";
        break;
    case TSaveStatus::Busy:
        why = "another save into its folder went on for too long";
        break;
    // The remaining statuses share one reason, as the player can do the same about each of them.
    default:
        why = "its new version could not be written in full or put in its place";
        break;
    }
    ShowSaveError("The name in " + which + " could not be changed: " + why +
                  ". That file was left as it was" +
                  (link ? "; change the name there yourself, or put a file of your own in place "
                          "of the link."
                        : "."));
}

void ReportSaveOutcome(const TSaveOutcome& outcome) {
    switch (outcome.kind) {
    case TSaveOutcome::TKind::Refused:
        ShowSaveError(outcome.why);
        return;
    case TSaveOutcome::TKind::Cancelled:
        return;
    case TSaveOutcome::TKind::Done:
        break;
    }
    // An outcome marked again stays silent, before any notes are built for it.
    if (outcome.again)
        return;
    const std::string notes = StartNotes(outcome);
    // Tested before batch, so a batch whose later file failed gets the "Saved in part" box and not
    // the batch summary.
    if (outcome.laterFailed) {
        ReportSavedInPart(outcome, notes);
        return;
    }
    if (outcome.batch) {
        // Notes are handed on only if everything was saved; otherwise the batch box deals with
        // failures or the stop alone.
        ReportBatch(outcome, outcome.AllSaved() ? notes : std::string());
        return;
    }
    // A single save that did not succeed in full shows nothing here.
    if (outcome.AllSaved())
        ReportConfigSaved(notes);
}

void ReportConfigCheck(TConfigCheck check, const std::string& previous,
                       const std::string& chosen) {
    // Both paths are used only for DefaultChosen; the other results ignore them.
    switch (check) {
    case TConfigCheck::Found:
    case TConfigCheck::DefaultTaken: // nothing was selected before
        return;
    case TConfigCheck::DefaultChosen:
        ShowMessageBox("Warning",
                       "The previously selected OpenArena config file was not found:\n" +
                           previous + "\nThe default one was selected instead:\n" + chosen,
                       TMsgKind::Warning);
        return;
    case TConfigCheck::NoneFound:
        ShowMessageBox("Warning", "No OA config file found.", TMsgKind::Warning);
        return;
    }
}

// unreadable is the reason the file could not be read, and an empty one means there is nothing to
// report.
void ReportSettingsLoad(const std::string& path, const std::string& unreadable) {
    if (unreadable.empty())
        return;
    ShowMessageBox(kSettingsCaption,
                   "The settings file " + path + " cannot be read (" + unreadable +
                       "), so the default settings are used.",
                   TMsgKind::Warning);
}

void ReportSavedNameKept(const std::string& path, std::size_t shownBytes, std::size_t capacity) {
    ShowMessageBox(kSettingsCaption,
                   "The name stored in the settings file " + path + " takes " +
                       std::to_string(shownBytes) + " bytes in the name box, which holds " +
                       std::to_string(capacity) +
                       ", so it is not shown. The settings file keeps it.",
                   TMsgKind::Warning);
}

// The value a settings file refused, in the user's words.
std::string RefusedValueText(const TSettingsFailure& refused) {
    // Section and key must both match: a Name outside General falls through to "the value of
    // Name". Under Favorites the key itself goes into the text.
    if (refused.section == "General" && refused.key == "Name")
        return "the name";
    if (refused.section == "General" && refused.key == "OAConfigFile")
        return "the config file path";
    if (refused.section == "Favorites")
        return "favorite " + refused.key;
    return "the value of " + refused.key;
}

namespace {

// The most start-up reads of a settings file.
std::string SettingsBoundText() {
    // The shift divides by 1048576 and drops the remainder, so the exact byte count follows it. A
    // bound of 4194304 would read "4 MiB (4194304 bytes)".
    return std::to_string(kIniMaxFileSize >> 20) + " MiB (" + std::to_string(kIniMaxFileSize) +
           " bytes)";
}

} // namespace

void ReportFavoriteTooLarge(const std::string& path, std::size_t size) {
    ShowMessageBox("Favorites",
                   "The name was not added to favorites: with it the settings file " + path +
                       " would take " + std::to_string(size) + " bytes, more than the " +
                       SettingsBoundText() + " Marlix reads back. The favorites stay as they were.",
                   TMsgKind::Warning);
}

void ReportSettingsSave(const std::vector<TSettingsFailure>& failures) {
    // Each failure gets its own box, in the order given; an empty list shows none.
    for (const TSettingsFailure& f : failures) {
        // Refused, TooLarge and NotRead each state that the file was left unchanged. The last
        // branch takes the kinds not tested before it and makes no such promise, giving only the
        // path and the reason.
        if (f.kind == TSettingsFailure::TKind::Refused)
            ShowMessageBox(kSettingsCaption,
                           "The settings were not saved, because " + RefusedValueText(f) +
                               " holds a line break, which the settings file " + f.path +
                               " cannot hold. The file was left unchanged.",
                           TMsgKind::Error);
        else if (f.kind == TSettingsFailure::TKind::TooLarge)
            ShowMessageBox(kSettingsCaption,
                           "The settings were not saved, because the settings file " + f.path +
                               " would take " + std::to_string(f.size) + " bytes, more than the " +
                               SettingsBoundText() +
                               " Marlix reads back. The file was left unchanged.",
                           TMsgKind::Error);
        else if (f.kind == TSettingsFailure::TKind::NotRead)
            ShowMessageBox(kSettingsCaption,
                           "The settings were not saved, because the settings file " + f.path +
                               " cannot be read (" + f.reason + "). The file was left unchanged.",
                           TMsgKind::Error);
        else
            ShowMessageBox(kSettingsCaption,
                           "The settings could not be saved to " + f.path + " (" + f.reason + ").",
                           TMsgKind::Error);
    }
}

// Hands load.ok back, so the caller can test the load and report its failure in one call.
bool ReportGlyphLoad(const TGlyphLoad& load) {
    if (load.ok)
        return true;
    const std::string text = "Cannot load the glyph image " + load.path + ": " + load.reason + ".";
    // The text is passed as an argument to a fixed format, so a percent sign in the path is
    // printed and not read as a conversion.
    std::fprintf(stderr, "marlix: %s\n", text.c_str());
    ShowMessageBox("Error", text, TMsgKind::Error);
    return false;
}
