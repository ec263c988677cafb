#include "app/Startup.hpp"

#include "app/Ending.hpp"
#include "common/MessageBoxes.hpp"
#include "names/Glyphs.hpp"
#include "platform/ByteText.hpp"
#include "platform/FileOps.hpp"
#include "platform/InstanceLock.hpp"
#include "ui/GameWatch.hpp"
#include "ui/Reports.hpp"
#include "widgets/MessageBox.hpp"
#include "widgets/Toolkit.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gdk/gdkx.h>
#include <glib.h>
#include <glibmm/dispatcher.h>
#include <glibmm/main.h>
#include <gtkmm/main.h>
#include <memory>
#include <system_error>
#include <vector>

namespace {

// How long a second start waits for the first to answer, or to end if it is closing.
constexpr std::chrono::seconds kWaitForFirst(5);
constexpr int kAnswerTimeoutMs = 1000;

// The time of the start that asked: the one in its start-up id (..._TIME<n>), else now. Focus
// requests older than the last focus change are ignored by the X server and by window managers,
// and the asking start is the user's latest action.
guint32 StartTime(const std::string& startupId, Gtk::Window& window) {
    const std::size_t at = startupId.rfind("_TIME");
    if (at != std::string::npos) {
        char* end = nullptr;
        const unsigned long t = std::strtoul(startupId.c_str() + at + 5, &end, 10);
        if (end != startupId.c_str() + at + 5 && *end == '\0')
            return static_cast<guint32>(t);
    }
    return gdk_x11_get_server_time(window.get_window()->gobj());
}

// Brings the main window to the front, with the modal window in front of it if one is open (a
// dialog or a box, which the main window would otherwise cover). startupId is the desktop's id
// of the start that asked, which ends its busy cursor.
bool PresentWindows(Gtk::Window& main, const std::string& startupId) {
    std::vector<Gtk::Window*> shown;
    if (main.get_visible())
        shown.push_back(&main);
    for (Gtk::Window* w : Gtk::Window::list_toplevels())
        if (w != &main && w->get_visible() && w->get_modal())
            shown.push_back(w);
    if (shown.empty())
        return false;
    const guint32 time = StartTime(startupId, *shown.front());
    if (!startupId.empty())
        gtk_window_set_startup_id(shown.front()->gobj(), startupId.c_str());
    for (Gtk::Window* w : shown)
        w->present(time);
    return true;
}

// Says on standard error when no file could be locked, so that the lock does not reach every
// start that could use the settings file.
void ReportLockReach(const TInstanceLock& lock, TInstanceLock::TResult result,
                     const std::string& settingsPath) {
    if (!lock.LockError())
        return;
    const char* reach = result == TInstanceLock::TResult::Taken
                            ? "only a Marlix started in the same network namespace is kept off"
                            : "nothing keeps a second Marlix off";
    std::fprintf(stderr, "marlix: %s cannot be locked (%s), so %s %s while this one runs.\n",
                 lock.LockPath().c_str(), ErrorText(lock.LockError()).c_str(), reach,
                 settingsPath.c_str());
}

// For a start that finds another Marlix on the same settings file: that one is asked to come to
// the front, and this one ends (status 0) so the two cannot overwrite each other's favourites.
// A first one that is closing frees the settings file within moments, and then this start goes
// on. Returns -1 to go on, else the exit status.
int JoinRunningInstance(TInstanceLock& lock, const std::string& settingsPath) {
    const char* id = gdk_x11_display_get_startup_notification_id(gdk_display_get_default());
    const auto deadline = std::chrono::steady_clock::now() + kWaitForFirst;
    TInstanceLock::TResult result;
    while ((result = lock.Acquire()) == TInstanceLock::TResult::Busy) {
        if (lock.AskToPresent(id ? id : "", kAnswerTimeoutMs))
            return 0;
        if (std::chrono::steady_clock::now() >= deadline) {
            ShowMessageBox("Marlix", "Marlix is already running.", TMsgKind::Information);
            return 1;
        }
        g_usleep(100 * 1000);
    }
    ReportLockReach(lock, result, settingsPath);
    return -1;
}

// The mod list the start-up scan makes on its thread, put in place once the main window has
// painted: its announcement has the window look again at what the game starts with and lay out
// its status line anew, which would otherwise hold up that paint. Whoever asks for the list sooner
// waits for it; nothing is lost when the run ends first.
class TModScanArrival {
  public:
    TModScanArrival(TModel& model, Gtk::Widget& window) : model_(model) {
        arrived_.connect([this] {
            listReady_ = true;
            Take();
        });
        auto first = std::make_shared<sigc::connection>();
        *first = window.signal_expose_event().connect(
            [this, first](GdkEventExpose*) {
                first->disconnect();
                // After the window's controls have painted too.
                painted_ = Glib::signal_idle().connect([this] {
                    windowPainted_ = true;
                    Take();
                    return false;
                });
                return false;
            },
            true);
    }
    ~TModScanArrival() {
        painted_.disconnect();
        model_.TakeModScan(); // the scan's thread may still hold on to arrived_
    }
    TModScanArrival(const TModScanArrival&) = delete;
    TModScanArrival& operator=(const TModScanArrival&) = delete;

    // Called on the scan's thread.
    std::function<void()> Notifier() {
        return [this] { arrived_.emit(); };
    }

  private:
    void Take() {
        if (listReady_ && windowPainted_)
            model_.TakeModScan();
    }

    TModel& model_;
    Glib::Dispatcher arrived_;
    sigc::connection painted_; // the idle after the first paint
    bool listReady_ = false, windowPainted_ = false;
};

} // namespace

TGlyphReading::TGlyphReading()
    // Where to look is read here, on the main thread: the toolkit changes the environment as it
    // starts (it takes its start-up id out).
    : places_(TGlyphPlaces::OfThisProgram()), glyphs_(std::make_unique<TGlyphSet>()) {
    try {
        load_ = std::async(std::launch::async, [places = places_, glyphs = glyphs_.get()] {
            return LoadCharImages(places, *glyphs);
        });
    } catch (const std::system_error&) {
        // No thread to be had: Take reads them itself.
    }
}

TGlyphReading::~TGlyphReading() {
    if (load_.valid())
        load_.wait();
}

TGlyphLoad TGlyphReading::Take(TGlyphSet& glyphs) {
    const TGlyphLoad load = load_.valid() ? load_.get() : LoadCharImages(places_, *glyphs_);
    glyphs = std::move(*glyphs_);
    return load;
}

namespace {

// Whether display text shows a byte through a stand-in.
bool HoldsStandIn(const std::string& text) {
    return DisplayToBytes(text) != text;
}

bool ShowsStandIn(TfrmMain& main) {
    return HoldsStandIn(main.edName.get_text()) || HoldsStandIn(main.stStatus.Text());
}

} // namespace

TStandInFont::~TStandInFont() {
    firstPaint_.disconnect();
    idle_.disconnect();
}

void TStandInFont::Add() {
    firstPaint_.disconnect();
    idle_.disconnect();
    if (added_)
        return;
    added_ = true;
    AddFontFile(path_);
}

void TStandInFont::AddFor(TfrmMain& main) {
    if (ShowsStandIn(main)) {
        Add();
        return;
    }
    firstPaint_ = main.signal_expose_event().connect(
        [this, &main](GdkEventExpose*) {
            firstPaint_.disconnect();
            // After the window's controls have painted too.
            idle_ = Glib::signal_idle().connect([this, &main] {
                AddAfterPaint(main);
                return false;
            });
            return false;
        },
        true);
}

void TStandInFont::AddAfterPaint(TfrmMain& main) {
    if (added_)
        return;
    Add();
    // Pango lays the texts out again with the new font when next asked; the window asks when
    // it is measured and drawn again.
    if (ShowsStandIn(main))
        main.queue_resize();
}

void ShowSavedName(TSettings& settings, TModel& model, TfrmMain& main, const TStoredName& saved) {
    if (saved.stored) {
        const std::size_t shown = TEdit::DisplaySize(saved.name);
        if (shown > TEdit::kMaxDisplayBytes) {
            settings.KeepSavedNameOutOfTheBox();
            ReportSavedNameKept(model.IniPath(), shown, TEdit::kMaxDisplayBytes);
            return;
        }
        // An empty stored name leaves the game's standing.
        if (!saved.name.empty())
            model.SetPlayerName(saved.name);
    } else if (!model.PlayerNameIsTheGames() && model.PlayerName().empty()) {
        model.SetPlayerName(saved.name); // no config gave a name
    } else if (!model.PlayerName().empty()) {
        // Without a stored name the box starts with the game's own, so that a save keeps it; an
        // empty one stays the game's, as the game starts with it.
        model.SetPlayerName(model.PlayerName());
    }
    main.edName.ClearUndo(); // undoing stops at the name the program started with
}

int RunApplication(TModel& model, TSettings& settings, const TProcScope& scope,
                   TGlyphReading& reading) {
    // Beside the installed glyphs; a player's own glyph folder does not hold it.
    TStandInFont standIns("chars/stand-ins.ttf");
    SetMessagePresenter([&standIns](const std::string& caption, const std::string& text,
                                    TMsgKind kind, const TStringList& buttons) {
        standIns.Add();
        return PresentMessageBox(caption, text, kind, buttons);
    });
    // The presenter above goes with this run.
    struct TPresenterReset {
        ~TPresenterReset() { SetMessagePresenter(PresentMessageBox); }
    } presenterReset;
    TInstanceLock instance(model.IniPath());
    if (const int status = JoinRunningInstance(instance, model.IniPath()); status >= 0)
        return status;
    {
        TGlyphSet glyphs;
        if (!ReportGlyphLoad(reading.Take(glyphs)))
            return 1;
        model.SetGlyphs(glyphs);
    }
    // The settings, and what the game starts with for the config file they name, are read before
    // the windows are made: the windows' first text waits for the font configuration, which Pango
    // reads on its own thread meanwhile.
    const TSettingsLoad loaded = settings.Load();
    model.StartName(model.OAConfigFile());
    TWindows windows(model, scope);
    windows.main.RoomForFavorite = [&settings](const std::string& name) {
        return settings.RoomForFavorite(name);
    };
    sigc::connection serving;
    if (instance.ListeningFd() >= 0) {
        serving = Glib::signal_io().connect(
            [&instance, &windows](Glib::IOCondition) {
                instance.AnswerRequest(
                    [&windows](const std::string& id) { return PresentWindows(windows.main, id); });
                return true;
            },
            instance.ListeningFd(), Glib::IO_IN);
    }
    TEnding ending(windows.main, model, [&serving, &windows, &settings] {
        serving.disconnect(); // the lock stays held until the settings are written
        windows.watch.Drop(); // a save still waiting for the game to quit ends with Marlix
        ReportSettingsSave(settings.Save());
    });
    ReportSettingsLoad(model.IniPath(), loaded.error);
    ReportLastRunSave(settings.LastRunSave());
    // A box the run's end closed was not read: the file keeps what it says.
    if (!ending.Requested())
        settings.LastRunSaveTold();
    TModScanArrival mods(model, windows.main);
    model.SetGameHomes(FindGameHomes(TGamePlaces::FromEnvironment()));
    const std::string previous = model.OAConfigFile();
    const TConfigCheck check = model.CheckConfigFile(mods.Notifier());
    ReportConfigCheck(check, previous, model.OAConfigFile());
    model.ReadNameFromConfig();
    ShowSavedName(settings, model, windows.main, loaded.saved);
    ReadIconThemeAfterFirstPaint(windows.main);
    standIns.AddFor(windows.main);
    // A signal that came while a start-up box was open has closed it; the run ends here then.
    if (!ending.Requested())
        Gtk::Main::run(windows.main);
    ending.Finish();
    return 0;
}
