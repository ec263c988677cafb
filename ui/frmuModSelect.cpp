#include "ui/frmuModSelect.hpp"

#include "common/MessageBoxes.hpp"
#include "gamecfg/BatchSave.hpp"
#include "gamecfg/GamePaths.hpp"
#include "gamecfg/ModNames.hpp"
#include "model/Model.hpp"
#include "model/SaveOperation.hpp"
#include "names/ColorCodes.hpp"
#include "names/Glyphs.hpp"
#include "names/SpokenText.hpp"
#include "platform/PathRules.hpp"
#include "ui/ChainQuestions.hpp"
#include "ui/GameWatch.hpp"
#include "ui/NamePlate.hpp"
#include "ui/Reports.hpp"
#include "widgets/Hints.hpp"

#include <algorithm>
#include <glibmm/main.h>
#include <string>
#include <vector>

namespace {

// Room for twelve glyphs at full size; longer names shrink to fit.
constexpr int kModNameWidth = 12 * kGlyphCell + 2 * kPlateMargin;

// At full size; a name too long for its room is cut with a mark, and the row's tooltip holds it.
void DrawModName(const TGlyphSet& glyphs, const std::string& name, TImage& canvas) {
    DrawNamePlate(glyphs, name, canvas, TPlateAlign::RightCut);
}

constexpr const char* kAlreadySet = "already set";
constexpr const char* kStartedWith = "the running game started with this mod";

std::string WithStartMark(const std::string& mark, bool started) {
    if (!started)
        return mark;
    return mark.empty() ? kStartedWith : mark + ", " + kStartedWith;
}

// The mod a running game whose home is base's started with by +set fs_game; empty for none.
std::string StartedMod(const TProcScope& scope, const std::string& base) {
    for (const TGameRun& run : DescribeRunningGames(scope))
        if (!run.mod.empty() && (!run.folders.empty() || !run.views.empty()) &&
            GameRunUses(run, ModConfigPathIn(base, run.mod)))
            return run.mod;
    return {};
}

// The mark beside a mod's current name: whether it is the box's name, and where it comes from.
// A name that cannot be worked out is never "already set".
std::string MarkFor(const TModName& mod, const std::string& boxName) {
    if (!mod.readable)
        return "cannot be read";
    const bool set = mod.known && mod.runByGame && mod.name == boxName;
    if (mod.source.empty())
        return set ? kAlreadySet : "";
    return (set ? std::string(kAlreadySet) + ", " : std::string()) + mod.source;
}

// After the redraw, so that each slice's names reach the screen, and before the list works out
// the sizes of rows far off screen, which can wait.
constexpr int kNameReadingPriority = GDK_PRIORITY_REDRAW + 2;

// Rows whose names one slice reads at most, and how long a later slice may take: the window
// answers between two slices. A showing reads the names of the rows that fit on screen (each at
// least as tall as an item of the list) before the window appears, so that they never show
// without their names, however busy the machine is.
constexpr std::size_t kNamesPerSlice = 48;
constexpr int kListHeight = 280;
constexpr int kItemHeight = 18;
constexpr std::size_t kRowsOnScreen = kListHeight / kItemHeight + 1;
constexpr gint64 kSliceMicroseconds = 8000;

} // namespace

TfrmModSelect::TfrmModSelect(TModel& model, TGameWatch& watch)
    : TForm("frmModSelect", "Mod Select", 473, 369, TBorder::Fixed),
      lblChoose("Choose mods for which you wish to save your name"), btnSave("_Save"),
      btnSelectAllNone("Select _None"), btnCancel("_Cancel"), model_(model), watch_(watch) {

    SetNames(lblChoose, "lblChoose", "Choose mods for which you wish to save your name");
    SetFontHeight(lblChoose, 16);
    Place(lblChoose, 8, 8, 306, 17);
    lblChoose.set_size_request(-1, Scale().Px(17)); // as wide as its text, as an autosized
                                                    // caption is

    SetNames(clbMods, "clbMods", "Mods");
    SetFontHeight(clbMods.View(), 19);
    clbMods.SetItemHeight(Scale().Px(kItemHeight));
    clbMods.ScaleTo(Scale());
    const int glyphs = Scale().glyphs;
    clbMods.ShowNotes(
        [this, glyphs](const std::string& name, TImage& canvas) {
            DrawEnlarged(canvas, glyphs,
                         [&](TImage& cell) { DrawModName(model_.Glyphs(), name, cell); });
        },
        kModNameWidth * glyphs, (kGlyphCell + 2 * kPlateMargin) * glyphs, SpokenPlainName,
        SpokenText);
    clbMods.SetTitles("Mods", "Mod", "Name its config gives", "Notes");
    Place(clbMods, 8, 32, 456, kListHeight);
    clbMods.OnNoteActivated = [this](int index) { clbModsNoteActivated(index); };

    PlaceButton(*this, btnSave, "btnSave", 16, 8, 320, 141, 38,
                sigc::mem_fun(*this, &TfrmModSelect::btnSaveClick));
    PlaceButton(*this, btnSelectAllNone, "btnSelectAllNone", 16, 157, 320, 152, 38,
                sigc::mem_fun(*this, &TfrmModSelect::btnSelectAllNoneClick));
    PlaceButton(*this, btnCancel, "btnCancel", 16, 317, 320, 147, 38,
                sigc::mem_fun(*this, &TfrmModSelect::btnCancelClick));
    SetTabOrder({&btnSave, &btnCancel, &btnSelectAllNone, &clbMods});
    SetDefaultButton(btnSave);
    SetCancelButton(btnCancel);
    SetUpHints();
    // The marks follow every change of the name, whoever makes it.
    connections_ += model_.signal_name_changed().connect([this] { RefreshMarks(); });

    FormCreate();
}

TfrmModSelect::~TfrmModSelect() = default;

void TfrmModSelect::FormShow() {
    if (model_.HasMods()) {
        clbMods.SetItems(model_.ModList(), true);
        btnSelectAllNone.set_sensitive(true);
    } else {
        clbMods.SetItems({"Selected config file"}, true);
        btnSelectAllNone.set_sensitive(false);
    }
    SelectAllState = true;
    UpdateSelectAllButton();
    startMod_.clear();
    // Each showing reads the files as they are now; the game may have written them meanwhile.
    model_.ForgetStartNames();
    StartReadingNames();
    // Looking through the running processes takes a while: once the window is drawn.
    startCheck_.EndAll();
    if (model_.HasMods())
        startCheck_ += signal_expose_event().connect(
            [this](GdkEventExpose*) {
                startCheck_.EndAll();
                startCheck_ += Glib::signal_idle().connect(
                    [this] {
                        FindStartMod();
                        return false;
                    },
                    kNameReadingPriority);
                return false;
            },
            false);
}

void TfrmModSelect::FindStartMod() {
    startMod_ = StartedMod(watch_.Scope(), ExcludeTrailingSeparator(model_.ModsBaseDir()));
    if (startMod_.empty())
        return;
    const TStringList& mods = model_.ModList();
    const auto found = std::find(mods.begin(), mods.end(), startMod_);
    const auto entry = static_cast<std::size_t>(found - mods.begin());
    // A row not read yet takes its mark when it is.
    if (entry < read_.size() && read_[entry])
        RemarkRow(entry);
}

void TfrmModSelect::on_hide() {
    startCheck_.EndAll();
    reading_.EndAll();
    unread_ = 0;
    TForm::on_hide();
}

std::string TfrmModSelect::ConfigPath(std::size_t entry) {
    return model_.HasMods() ? model_.ModConfigPath(model_.ModList()[entry])
                            : model_.OAConfigFile();
}

void TfrmModSelect::StartReadingNames() {
    reading_.EndAll();
    read_.assign(static_cast<std::size_t>(clbMods.Count()), false);
    nextInOrder_ = 0;
    unread_ = read_.size();
    // The first rows are the ones on screen when the window appears.
    if (ReadSomeNames(false))
        ResumeReadingNames();
}

void TfrmModSelect::ResumeReadingNames() {
    reading_.EndAll();
    reading_ += Glib::signal_idle().connect(
        sigc::bind(sigc::mem_fun(*this, &TfrmModSelect::ReadSomeNames), true),
        kNameReadingPriority);
}

// Beside each entry, the name its config file gives the game, read once per showing.
void TfrmModSelect::ReadName(std::size_t entry) {
    read_[entry] = true;
    --unread_;
    const TModName& mod = model_.StartName(ConfigPath(entry));
    clbMods.SetNote(static_cast<int>(entry), mod.readable ? mod.name : std::string(),
                    WithStartMark(MarkFor(mod, model_.PlayerName()), IsStartMod(entry)));
}

void TfrmModSelect::RefreshMarks() {
    if (!get_visible() || saving_)
        return;
    for (std::size_t i = 0; i < read_.size(); ++i)
        if (read_[i])
            RemarkRow(i);
}

void TfrmModSelect::RemarkRow(std::size_t entry) {
    const int row = static_cast<int>(entry);
    clbMods.SetNote(row, clbMods.Note(row),
                    WithStartMark(MarkFor(model_.StartName(ConfigPath(entry)), model_.PlayerName()),
                                  IsStartMod(entry)));
}

bool TfrmModSelect::ReadSomeNames(bool timed) {
    const gint64 end = g_get_monotonic_time() + kSliceMicroseconds;
    std::size_t count = 0;
    const auto more = [&] {
        return unread_ > 0 && count < (timed ? kNamesPerSlice : kRowsOnScreen) &&
               (!timed || g_get_monotonic_time() < end);
    };
    int first = 0, last = -1;
    if (clbMods.VisibleRange(first, last))
        for (int i = std::max(first, 0);
             i <= last && i < static_cast<int>(read_.size()) && i < clbMods.Rows() && more();
             ++i)
            if (!read_[static_cast<std::size_t>(i)]) {
                ReadName(static_cast<std::size_t>(i));
                ++count;
            }
    // Only entries already in the list take their names; the list fills ahead of the names.
    const std::size_t rows = std::min(read_.size(), static_cast<std::size_t>(clbMods.Rows()));
    for (; nextInOrder_ < rows && more(); ++nextInOrder_)
        if (!read_[nextInOrder_]) {
            ReadName(nextInOrder_);
            ++count;
        }
    while (nextInOrder_ < rows && read_[nextInOrder_])
        ++nextInOrder_;
    return unread_ > 0;
}

void TfrmModSelect::SetAllChecked(bool state) {
    clbMods.SetAllChecked(state);
}

void TfrmModSelect::UpdateSelectAllButton() {
    btnSelectAllNone.SetCaption(SelectAllState ? "Select _None" : "Select _All");
    SetAllChecked(SelectAllState);
}

void TfrmModSelect::btnSelectAllNoneClick() {
    SelectAllState = !SelectAllState;
    UpdateSelectAllButton();
}

// Without mod folders the one entry stands for OAConfigFile, which is saved whatever its tick.
void TfrmModSelect::btnSaveClick() {
    const TStringList& mods = model_.ModList();
    TStringList selected;
    bool proceed = true;
    if (model_.HasMods()) {
        // Never reads past ModList, should it ever shrink behind a showing.
        const int entries = std::min<int>(clbMods.Count(), static_cast<int>(mods.size()));
        for (int i = 0; i < entries; ++i)
            if (clbMods.Checked(i))
                selected.push_back(mods[i]);
        proceed = !selected.empty();
    }
    model_.SetSelectedMods(selected);
    if (!proceed) {
        ShowMessageBox("Error", "No mods are selected.", TMsgKind::Information);
        return;
    }
    // One question for every mod whose later start-up files would set another name; its boxes
    // appear while this window is still open.
    struct TBatchAsker : TSaveAsker {
        explicit TBatchAsker(TfrmModSelect& window) : window_(window) {}
        void Begins() override {
            // The save reads the same start-ups; the list's reading waits meanwhile.
            window_.saving_ = true;
            window_.reading_.EndAll();
            window_.batchProgress.Begin(window_.BatchProgressAfterMs);
        }
        bool Reading(std::size_t done, std::size_t total) override {
            return window_.batchProgress.Reading(done, total);
        }
        void WritingBegins() override {
            // The names of the list no longer matter.
            window_.unread_ = 0;
        }
        bool Step(std::size_t done, std::size_t total, const std::string& mod) override {
            return window_.batchProgress.Step(done, total, mod);
        }
        void Ends() override {
            window_.saving_ = false;
            window_.batchProgress.End();
            if (window_.unread_ > 0)
                window_.ResumeReadingNames();
        }
        TfrmModSelect& window_;
    } asker(*this);
    std::vector<TSaveTarget> targets;
    targets.reserve(selected.size());
    const std::string root = ModsRoot(model_.OAConfigFile());
    for (const std::string& mod : selected)
        targets.push_back({mod, ModConfigPathIn(root, mod)});
    if (targets.empty())
        targets.push_back({"", model_.OAConfigFile()});
    TSaveOperation save(model_, asker, watch_);
    const TSaveOutcome outcome = save.Save(model_.PlayerName(), targets, model_.HasMods());
    // After Cancel the window stays open, to save once the game has quit.
    if (!outcome.ended)
        ReportSaveOutcome(outcome);
    // The run's end stops the batch before its next file; nothing more is written then, and the
    // ending tells what the batch did.
    if (outcome.ended) {
        Close();
        return;
    }
    // A summary box the ending closed was not read.
    if (!model_.Ending())
        model_.UntoldBatch() = {};
    if (outcome.kind == TSaveOutcome::TKind::Done)
        Close();
}

void TfrmModSelect::clbModsNoteActivated(int index) {
    const std::string name = clbMods.Note(index);
    if (name.empty())
        return;
    if (OnNamePicked)
        OnNamePicked(name);
}

bool TfrmModSelect::IsStartMod(std::size_t entry) const {
    const TStringList& mods = model_.ModList();
    return !startMod_.empty() && model_.HasMods() && entry < mods.size() &&
           mods[entry] == startMod_;
}

void TfrmModSelect::btnCancelClick() {
    Close();
}

void TfrmModSelect::SetUpHints() {
    SetHint(btnSave, [this] {
        if (!model_.HasMods())
            return "Write the name into " + model_.OAConfigFile() + " (Enter)";
        return "Write the name into the q3config.cfg of each ticked mod in " +
               model_.ModsBaseDir() + ", keeping each old file as q3config.cfg.bak (Enter)";
    });
    SetHint(btnSelectAllNone, [this] {
        return std::string(btnSelectAllNone.Caption() == "Select None" ? "Clear every tick"
                                                                       : "Tick every mod");
    });
    SetHint(btnCancel, "Close without writing anything (Escape)");
}
