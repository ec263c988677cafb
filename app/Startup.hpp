// The start-up sequence, the event loop and shut-down.
#pragma once

#include "model/Model.hpp"
#include "model/Settings.hpp"
#include "names/Glyphs.hpp"
#include "ui/Dialogs.hpp"
#include "ui/GameWatch.hpp"
#include "ui/frmuAbout.hpp"
#include "ui/frmuCfg.hpp"
#include "ui/frmuFav.hpp"
#include "ui/frmuMain.hpp"
#include "ui/frmuModSelect.hpp"

#include <future>
#include <memory>
#include <sigc++/connection.h>
#include <string>
#include <utility>

// The windows over one model: the main window, and the four dialogs, each built when first
// wanted. Start-up destroys them only after the settings have been written.
struct TWindows {
    TWindows(TModel& model, TProcScope scope)
        : watch(std::move(scope)), dialogs(model, watch), main(model, dialogs, watch) {}

    TGameWatch watch;
    TDialogs dialogs;
    TfrmMain main;
};

// Gives the model the name the settings file stores; the box shows it as a program change of its
// text. An empty one changes nothing and keeps the name read from the game file. When the
// settings stored no name, the name read from the game file takes its place; "player" stays only
// when that file gave no name or an empty one. A stored name the box cannot hold whole is not
// given; a box says so and the settings file keeps it.
void ShowSavedName(TSettings& settings, TModel& model, TfrmMain& main, const TStoredName& saved);

// The glyph files, read and checked on a thread of their own from the moment this is made, so
// that the reading overlaps the toolkit's start (the display, the font configuration) and the
// main window comes up sooner. Nothing is shown from that thread; Take waits for it. Made once
// the toolkit's options have been read, which sets the locale, and before it starts. Without a
// thread to be had, Take reads them itself.
class TGlyphReading {
  public:
    TGlyphReading();
    ~TGlyphReading(); // waits for the reading when Take was never called
    TGlyphReading(const TGlyphReading&) = delete;
    TGlyphReading& operator=(const TGlyphReading&) = delete;

    // The result of the reading, the glyphs in glyphs; waits for it. Once only.
    TGlyphLoad Take(TGlyphSet& glyphs);

  private:
    TGlyphPlaces places_;
    std::unique_ptr<TGlyphSet> glyphs_;
    std::future<TGlyphLoad> load_; // invalid when no thread could be started
};

// The font that draws the stand-ins of the game's low codes (see AddFontFile), added when first
// needed: before a box shows, before the main window shows when it shows a stand-in, else once
// that window has painted, so that the fonts it has Pango load again stay off the first paint. A
// stand-in the window took in the meantime (a paste) is laid out and drawn again with it.
class TStandInFont {
  public:
    explicit TStandInFont(std::string path) : path_(std::move(path)) {}
    ~TStandInFont();
    TStandInFont(const TStandInFont&) = delete;
    TStandInFont& operator=(const TStandInFont&) = delete;

    // Adds it now, once.
    void Add();
    bool Added() const { return added_; }
    // Adds it for main, which has not shown yet: at once when it holds a stand-in, else in the
    // first idle moment after its first paint.
    void AddFor(TfrmMain& main);

  private:
    void AddAfterPaint(TfrmMain& main);

    std::string path_;
    bool added_ = false;
    sigc::connection firstPaint_, idle_;
};

// Everything after the toolkit has been initialised: takes the glyphs, creates the windows, reads
// the settings and the game file, runs the main window until it closes and writes the settings.
// Returns the exit status: non-zero when the glyphs cannot be loaded, before any window exists.
// Running games are looked for in scope.
int RunApplication(TModel& model, TSettings& settings, const TProcScope& scope,
                   TGlyphReading& reading);
