// Mod Select with 10,000 mods, each config file a copy of the game's own (8 kB), and with
// 100,000, against a plain gtkmm window whose tree view lists the same folder names with tick
// boxes, measured in the same run. Needs an X display and the glyphs in chars/ (run from the
// repository root), e.g. xvfb-run -a build/bench/ui_modselect_bench
//
// OpenModSelect/N, with N mods (past 10,000 their folders hold no file): from the showing until
// the X server has drawn the window (open_ms, against reference_ms: ratio), then until every
// current name has been read with the main loop running (names_ms), and the longest the loop
// did not turn from the showing on, the showing itself included (longest_turn_ms), which is how
// long the window gave no answer at worst, against the reference's from its filling on until its
// loop has nothing left to do (reference_turn_ms); then Select None on all of them, drawn
// (select_none_ms), and the longest turn until every row shows its tick (select_none_turn_ms).
// accessible=1 when the toolkit's accessibility layer was loaded, as bench/modselect_accessible.py
// runs it, with a client listening on the accessibility bus.
//
// SaveSelectBatch/N: Save Select's batch over N of those mods (batch_ms; N 300, and with
// --large_batches also 30,000 and 100,000, once each) against a durable copy of each file beside
// it (copy, fsync, rename: copies_ms, ratio), and the longest stretch in which the main loop did
// not turn (longest_stall_ms): the window is frozen for that long at worst.
//
// CancelBatch: Cancel clicked in the progress window of that batch once three files are saved,
// until the batch has stopped (cancel_ms).
//
// SaveSelectPlan/N/M: Save Select with all N mods ticked (10,000 or 100,000, the files as in
// OpenModSelect), the main loop ticking every 2 ms: from the click until the progress window is
// drawn (progress_ms, when it was; against a plain window with a progress bar shown and drawn:
// reference_ms), the longest the loop did not turn from the click until Save Select is done
// (longest_turn_ms, against the longest the same ticking loop goes without a turn when nothing
// else runs, for as long: reference_turn_ms), and from a click on Cancel until the save is over
// (cancel_ms). M 0: Cancel halfway through the reading of each mod's start-up, before the first
// file; M 1: once three files are saved and the window is drawn.
#include "common/uCommon.hpp"
#include "model/Model.hpp"
#include "names/Glyphs.hpp"
#include "tests/support/MessageRecorder.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/ui/UiEvents.hpp"
#include "ui/GameWatch.hpp"
#include "ui/frmuModSelect.hpp"
#include "widgets/Toolkit.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/cellrenderertoggle.h>
#include <gtkmm/label.h>
#include <gtkmm/liststore.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>
#include <gtkmm/window.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMods = 10000;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The least a gtkmm program does to show the same list: a tree view over a list store of the
// folder names, each with a tick box, in a scrolled window of Mod Select's list size.
class TReferenceList : public Gtk::Window {
  public:
    explicit TReferenceList(const TStringList& names) {
        store_ = Gtk::ListStore::create(columns_);
        set_position(Gtk::WIN_POS_CENTER);
        scroll_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
        scroll_.set_size_request(456, 280);
        view_.append_column_editable("", columns_.ticked);
        view_.append_column("", columns_.name);
        view_.set_headers_visible(false);
        scroll_.add(view_);
        add(scroll_);
        names_ = names;
    }
    // Fills the list as a plain program would, then the window is shown.
    void Fill() {
        view_.unset_model();
        store_->clear();
        for (const std::string& name : names_) {
            Gtk::TreeModel::Row row = *store_->append();
            row[columns_.ticked] = true;
            row[columns_.name] = name;
        }
        view_.set_model(store_);
    }

  private:
    struct TColumns : Gtk::TreeModelColumnRecord {
        TColumns() {
            add(ticked);
            add(name);
        }
        Gtk::TreeModelColumn<bool> ticked;
        Gtk::TreeModelColumn<Glib::ustring> name;
    };
    TColumns columns_;
    Glib::RefPtr<Gtk::ListStore> store_;
    Gtk::ScrolledWindow scroll_;
    Gtk::TreeView view_;
    TStringList names_;
};

// The least a gtkmm program shows for progress: a window of the progress window's size holding
// a line of text and a progress bar.
class TReferenceProgress : public Gtk::Window {
  public:
    TReferenceProgress() : label_("Reading the start-up files of the mods") {
        set_position(Gtk::WIN_POS_CENTER);
        set_border_width(8);
        bar_.set_text("0 of 100000 mods read");
        box_.pack_start(label_, Gtk::PACK_SHRINK);
        box_.pack_start(bar_, Gtk::PACK_SHRINK);
        add(box_);
        show_all_children();
        set_size_request(360, 104);
    }

  private:
    Gtk::VBox box_;
    Gtk::Label label_;
    Gtk::ProgressBar bar_;
};

// Shown and drawn on the X server: its first paint done. The main loop runs as it would, so
// whatever else is due in the meantime (names being read) takes its turns. Returns the longest
// the loop did not turn meanwhile, in ms: the showing itself or one turn.
double ShowDrawn(Gtk::Window& window, const std::function<void()>& before = {}) {
    bool painted = false;
    sigc::connection paint = window.signal_expose_event().connect(
        [&painted](GdkEventExpose*) {
            painted = true;
            return false;
        },
        true);
    Clock::time_point step = Clock::now();
    if (before)
        before();
    window.show();
    double longest = MsSince(step);
    while (!painted) {
        step = Clock::now();
        Glib::MainContext::get_default()->iteration(true);
        longest = std::max(longest, MsSince(step));
    }
    paint.disconnect();
    gdk_window_process_all_updates();
    gdk_display_sync(gdk_display_get_default());
    return longest;
}

// Starts the toolkit for a case, or marks the case skipped when there is no display.
bool ToolkitStarted(benchmark::State& state) {
    int argc = 0;
    char** argv = nullptr;
    if (StartToolkit(argc, argv))
        return true;
    state.SkipWithError("no X display");
    return false;
}

void OpenModSelect(benchmark::State& state) {
    int argc = 0;
    char** argv = nullptr;
    static const bool display = StartToolkit(argc, argv);
    static TGlyphSet loaded;
    static const bool glyphs = display && LoadCharImages(loaded);
    if (!display || !glyphs) {
        state.SkipWithError(display ? "run from the repository root: chars/ did not load"
                                    : "no X display");
        return;
    }
    const std::string config =
        TTempDir::Read("tests/fixtures/q3config.cfg") + "seta name \"^1Red^7Rocket\"\n";
    TTempDir game;
    TModel model;
    model.SetGlyphs(loaded);
    TStringList mods;
    const int count = static_cast<int>(state.range(0));
    // Past 10,000 the folders hold no file, whose name is then read at once as unreadable: the
    // list's own filling is measured, and the disk is spared 100,000 copies.
    const bool files = count <= kMods;
    for (int i = 0; i < count; ++i) {
        const std::string mod = "mod" + std::to_string(i);
        if (files)
            game.Write(".openarena/" + mod + "/q3config.cfg", config);
        mods.push_back(mod);
    }
    std::sort(mods.begin(), mods.end());
    model.SetModList(mods);
    model.SetOAConfigFile(game / ".openarena/mod0/q3config.cfg");
    model.SetPlayerName("^1Red^7Rocket");
    TGameWatch watch{TProcScope()};
    TfrmModSelect modSelect(model, watch);
    TReferenceList reference(mods);
    std::vector<double> open, ref, refTurns, names, turns, ratio, toggles, toggleTurns;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        // A plain program fills its list and shows it in one turn of the loop.
        double refLongest = ShowDrawn(reference, [&] { reference.Fill(); });
        ref.push_back(MsSince(start));
        for (int idle = 0; idle < 3;) {
            const Clock::time_point turn = Clock::now();
            idle = Glib::MainContext::get_default()->iteration(false) ? 0 : idle + 1;
            refLongest = std::max(refLongest, MsSince(turn));
        }
        refTurns.push_back(refLongest);
        reference.hide();
        uitest::Drain();

        start = Clock::now();
        const double longestShowing = ShowDrawn(modSelect);
        open.push_back(MsSince(start));
        double longest = longestShowing;
        while (modSelect.NamesPending()) {
            const Clock::time_point turn = Clock::now();
            Glib::MainContext::get_default()->iteration(false);
            longest = std::max(longest, MsSince(turn));
        }
        ratio.push_back(open.back() / ref.back());
        names.push_back(MsSince(start));
        const Clock::time_point toggled = Clock::now();
        modSelect.btnSelectAllNoneClick();
        double toggleLongest = MsSince(toggled);
        while (modSelect.clbMods.Following()) {
            const Clock::time_point turn = Clock::now();
            Glib::MainContext::get_default()->iteration(false);
            toggleLongest = std::max(toggleLongest, MsSince(turn));
        }
        uitest::Drain();
        toggles.push_back(MsSince(toggled));
        toggleTurns.push_back(toggleLongest);
        turns.push_back(longest);
        state.SetIterationTime(open.back() / 1000);
        if (modSelect.clbMods.Mark(count - 1) != (files ? "already set" : "cannot be read"))
            state.SkipWithError("the names were not read");
        modSelect.hide();
        uitest::Drain();
    }
    state.counters["open_ms"] = Median(open);
    state.counters["reference_ms"] = Median(ref);
    state.counters["ratio"] = Median(ratio);
    state.counters["names_ms"] = Median(names);
    state.counters["longest_turn_ms"] = Median(turns);
    state.counters["reference_turn_ms"] = Median(refTurns);
    state.counters["accessible"] = AccessibilityLayerLoaded();
    state.counters["select_none_ms"] = Median(toggles);
    state.counters["select_none_turn_ms"] = Median(toggleTurns);
}
BENCHMARK(OpenModSelect)
    ->Arg(kMods)
    ->Arg(10 * kMods)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// What a save's disk work comes to at the least: the file copied beside itself, flushed to the
// disk and renamed over itself.
bool DurableCopy(const std::string& path) {
    const std::string bytes = TTempDir::Read(path);
    const std::string temp = path + ".copy";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written && std::rename(temp.c_str(), path.c_str()) == 0;
}

// The mods a batch saves into (300 unless told), each config file a copy of the game's own, as
// model's list.
TStringList MakeBatchMods(TTempDir& game, TModel& model, int count = 300) {
    const std::string config =
        TTempDir::Read("tests/fixtures/q3config.cfg") + "seta name \"^1Red^7Rocket\"\n";
    TStringList mods;
    for (int i = 0; i < count; ++i) {
        char mod[16];
        std::snprintf(mod, sizeof mod, "mod%05d", i);
        game.Write(std::string(".openarena/") + mod + "/q3config.cfg", config);
        mods.push_back(mod);
    }
    model.SetModList(mods);
    model.SetOAConfigFile(game / ".openarena/mod00000/q3config.cfg");
    return mods;
}

void SaveSelectBatch(benchmark::State& state) {
    if (!ToolkitStarted(state))
        return;
    TTempDir game;
    TModel model;
    const TStringList mods = MakeBatchMods(game, model, static_cast<int>(state.range(0)));
    TGameWatch watch{TProcScope()};
    TfrmModSelect modSelect(model, watch);
    TMessageRecorder boxes;
    std::vector<double> batch, copies, stalls, ratio;
    int turn = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (const std::string& mod : mods)
            DurableCopy(game / (".openarena/" + mod + "/q3config.cfg"));
        copies.push_back(MsSince(start));

        model.SetPlayerName("Batch" + std::to_string(++turn));
        uitest::ShowAndWait(modSelect);
        while (modSelect.NamesPending())
            Glib::MainContext::get_default()->iteration(false);
        Clock::time_point lastTurn = Clock::now();
        double stall = 0;
        sigc::connection ticks = Glib::signal_timeout().connect(
            [&] {
                stall = std::max(stall, MsSince(lastTurn));
                lastTurn = Clock::now();
                return true;
            },
            2);
        start = lastTurn = Clock::now();
        modSelect.btnSaveClick();
        batch.push_back(MsSince(start));
        stalls.push_back(std::max(stall, MsSince(lastTurn)));
        ticks.disconnect();
        ratio.push_back(batch.back() / copies.back());
        state.SetIterationTime(batch.back() / 1000);
        uitest::Drain();
        if (boxes.boxes.empty() || boxes.boxes.back().caption != "Success") {
            const std::string why = boxes.boxes.empty() ? "no summary" : boxes.boxes.back().text;
            state.SkipWithError(("the batch did not save every file: " + why).c_str());
        }
    }
    state.counters["batch_ms"] = Median(batch);
    state.counters["copies_ms"] = Median(copies);
    state.counters["ratio"] = Median(ratio);
    state.counters["longest_stall_ms"] = Median(stalls);
}
BENCHMARK(SaveSelectBatch)->Arg(300)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Cancel in the progress window of a batch over 300 mods, clicked once three files are saved:
// from the click until the batch has stopped and Save Select's summary is out (cancel_ms).
void CancelBatch(benchmark::State& state) {
    if (!ToolkitStarted(state))
        return;
    TTempDir game;
    TModel model;
    const TStringList mods = MakeBatchMods(game, model);
    TGameWatch watch{TProcScope()};
    TfrmModSelect modSelect(model, watch);
    modSelect.BatchProgressAfterMs = 0;
    TMessageRecorder boxes;
    std::vector<double> cancels;
    int turn = 0;
    for (auto _ : state) {
        model.SetPlayerName("Cancel" + std::to_string(++turn));
        uitest::ShowAndWait(modSelect);
        while (modSelect.NamesPending())
            Glib::MainContext::get_default()->iteration(false);
        Clock::time_point clicked;
        sigc::connection player = Glib::signal_idle().connect([&] {
            if (!modSelect.batchProgress.get_visible() || modSelect.batchProgress.Done() < 3)
                return true;
            clicked = Clock::now();
            modSelect.batchProgress.btnCancel.clicked();
            return false;
        });
        boxes.boxes.clear();
        modSelect.btnSaveClick();
        const double ms = MsSince(clicked);
        player.disconnect();
        cancels.push_back(ms);
        state.SetIterationTime(ms / 1000);
        if (boxes.boxes.empty() || boxes.boxes.back().caption != "Saving stopped")
            state.SkipWithError("the batch was not stopped");
        uitest::Drain();
    }
    state.counters["cancel_ms"] = Median(cancels);
}
BENCHMARK(CancelBatch)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The longest gap between two turns of the main loop that a 2 ms timeout sees.
class TTurnWatch {
  public:
    TTurnWatch()
        : last_(Clock::now()), tick_(Glib::signal_timeout().connect(
                                   [this] {
                                       longest_ = std::max(longest_, MsSince(last_));
                                       last_ = Clock::now();
                                       return true;
                                   },
                                   2)) {}
    ~TTurnWatch() { tick_.disconnect(); }
    double Longest() const { return std::max(longest_, MsSince(last_)); }

  private:
    Clock::time_point last_;
    double longest_ = 0;
    sigc::connection tick_;
};

void SaveSelectPlan(benchmark::State& state) {
    if (!ToolkitStarted(state))
        return;
    const int count = static_cast<int>(state.range(0));
    const bool duringReading = state.range(1) == 0;
    const std::string config =
        TTempDir::Read("tests/fixtures/q3config.cfg") + "seta name \"^1Red^7Rocket\"\n";
    TTempDir game;
    TModel model;
    TStringList mods;
    for (int i = 0; i < count; ++i) {
        char mod[16];
        std::snprintf(mod, sizeof mod, "mod%06d", i);
        if (i < kMods)
            game.Write(std::string(".openarena/") + mod + "/q3config.cfg", config);
        mods.push_back(mod);
    }
    model.SetModList(mods);
    model.SetOAConfigFile(game / ".openarena/mod000000/q3config.cfg");
    TGameWatch watch{TProcScope()};
    TfrmModSelect modSelect(model, watch);
    TReferenceProgress reference;
    TMessageRecorder boxes;
    std::vector<double> progress, refs, turns, refTurns, cancels;
    int turn = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        ShowDrawn(reference);
        refs.push_back(MsSince(start));
        reference.hide();
        uitest::Drain();

        model.SetPlayerName("Plan" + std::to_string(++turn));
        uitest::ShowAndWait(modSelect);
        while (modSelect.NamesPending())
            Glib::MainContext::get_default()->iteration(false);
        boxes.boxes.clear();
        Clock::time_point clicked{};
        double drawn = -1;
        sigc::connection paint = modSelect.batchProgress.signal_expose_event().connect(
            [&](GdkEventExpose*) {
                if (drawn < 0)
                    drawn = MsSince(start);
                return false;
            },
            true);
        TBatchProgress& shown = modSelect.batchProgress;
        sigc::connection player = Glib::signal_idle().connect([&] {
            // Halfway through the reading; or once three files are saved and the window is
            // drawn (or, should it never be, a while after).
            if (duringReading ? shown.Read() < std::size_t(count / 2) && shown.Done() == 0
                              : shown.Done() < 3 || (drawn < 0 && shown.Done() < 100))
                return true;
            clicked = Clock::now();
            shown.btnCancel.clicked();
            return false;
        });
        double longest = 0;
        {
            TTurnWatch watching;
            start = Clock::now();
            modSelect.btnSaveClick();
            longest = watching.Longest();
        }
        const double took = MsSince(start);
        const bool wasClicked = !player.connected();
        player.disconnect();
        paint.disconnect();
        if (drawn >= 0)
            progress.push_back(drawn);
        turns.push_back(longest);
        cancels.push_back(MsSince(clicked));
        state.SetIterationTime(took / 1000);
        const bool stoppedRight =
            duringReading ? boxes.boxes.empty() && modSelect.get_visible() && shown.Done() == 0
                          : !boxes.boxes.empty() && boxes.boxes.back().caption == "Saving stopped";
        if (!wasClicked || !stoppedRight)
            state.SkipWithError("Cancel did not stop the save where it was clicked");
        modSelect.hide();
        uitest::Drain();

        // The same loop with nothing else to do, as long as the save took.
        {
            TTurnWatch watching;
            const Clock::time_point idle = Clock::now();
            while (MsSince(idle) < took)
                Glib::MainContext::get_default()->iteration(true);
            refTurns.push_back(watching.Longest());
        }
    }
    state.counters["progress_ms"] = Median(progress);
    state.counters["reference_ms"] = Median(refs);
    state.counters["longest_turn_ms"] = Median(turns);
    state.counters["reference_turn_ms"] = Median(refTurns);
    state.counters["cancel_ms"] = Median(cancels);
}
BENCHMARK(SaveSelectPlan)
    ->Args({kMods, 0})
    ->Args({kMods, 1})
    ->Args({10 * kMods, 0})
    ->Args({10 * kMods, 1})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

// --large_batches adds SaveSelectBatch over 30,000 and 100,000 mods, once each: minutes of disk.
int main(int argc, char** argv) {
    const auto large = std::find(argv + 1, argv + argc, std::string("--large_batches"));
    if (large != argv + argc) {
        std::rotate(large, large + 1, argv + argc);
        --argc;
        benchmark::RegisterBenchmark("SaveSelectBatch", SaveSelectBatch)
            ->Arg(30000)
            ->Arg(100000)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
