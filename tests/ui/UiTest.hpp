// Helpers for in-process tests against real widgets. Need an X display (./test gives them Xvfb).
#pragma once

#include "common/uCommon.hpp"
#include "gamecfg/RunningGame.hpp"
#include "names/Glyphs.hpp"
#include "platform/Image.hpp"
#include "tests/support/TempDir.hpp"
#include "ui/UiEvents.hpp"
#include "widgets/CairoImage.hpp"
#include "widgets/Toolkit.hpp"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <gtkmm/container.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace uitest {

// A scan that finds no game: the process table of a folder that does not exist. Windows under
// test get it, so that no game (or stand-in of another test) on the machine makes a save ask.
// Writes count mod folders m0000, m0001, ... into game's .openarena, the config file of each made by
// config from its number; their names, in order.
inline TStringList WriteMods(TTempDir& game, int count,
                             const std::function<std::string(int)>& config) {
    TStringList mods;
    for (int i = 0; i < count; ++i) {
        char mod[16];
        std::snprintf(mod, sizeof mod, "m%04d", i);
        game.Write(std::string(".openarena/") + mod + "/q3config.cfg", config(i));
        mods.push_back(mod);
    }
    return mods;
}

inline TProcScope NoGames() {
    TProcScope scope;
    scope.root = MARLIX_BINARY_DIR "/no-such-proc";
    return scope;
}

// Whether the run names an X display, which the GUI tests then must be able to use.
inline bool DisplayNamed() {
    const char* name = std::getenv("DISPLAY");
    return name && *name;
}

// Opens the toolkit's display, asking again for up to two seconds while the X server resets or
// refuses the connection, which it does when many test programs connect at once.
bool OpenDisplayPatiently();

// Initialises the toolkit once per process; false when there is no display.
inline bool Toolkit() {
    int argc = 0;
    char** argv = nullptr;
    static const bool started = [&] {
        if (DisplayNamed())
            OpenDisplayPatiently();
        if (!StartToolkit(argc, argv))
            return false;
        AddFontFile(MARLIX_SOURCE_DIR "/chars/stand-ins.ttf"); // as start-up does
        // Tests of other processes share the display and put their windows in its middle. With
        // the pointer over one of them, GTK's tooltip code asks the X server about that window,
        // which can be gone by then: an X error that ends the test. In the corner the pointer is
        // over no window.
        GdkScreen* screen = gdk_screen_get_default();
        gdk_display_warp_pointer(gdk_display_get_default(), screen,
                                 gdk_screen_get_width(screen) - 1,
                                 gdk_screen_get_height(screen) - 1);
        return true;
    }();
    return started;
}

#define UITEST_NEED_DISPLAY()                                                                      \
    do {                                                                                           \
        if (!uitest::Toolkit() && uitest::DisplayNamed())                                          \
            FAIL() << "the X display " << std::getenv("DISPLAY") << " cannot be opened";           \
        if (!uitest::Toolkit())                                                                    \
            GTEST_SKIP() << "no X display";                                                        \
    } while (0)

// What a widget with its own X window shows, painted afresh into an off-screen pixmap, so that
// other windows on the same display (tests run in parallel) cannot cover it.
inline TImage ScreenPixels(Gtk::Widget& widget) {
    GdkPixmap* pixmap = gtk_widget_get_snapshot(widget.gobj(), nullptr);
    if (!pixmap) {
        ADD_FAILURE() << widget.get_name() << " is not on screen";
        return {};
    }
    int width = 0, height = 0;
    gdk_drawable_get_size(GDK_DRAWABLE(pixmap), &width, &height);
    GdkPixbuf* shot = gdk_pixbuf_get_from_drawable(nullptr, GDK_DRAWABLE(pixmap), nullptr, 0, 0, 0,
                                                   0, width, height);
    g_object_unref(pixmap);
    TImage image = PixbufToImage(Glib::wrap(shot));
    return image;
}

// Queues act, then runs loop (a modal show, or the main loop over window). False when the loop
// had not ended by itself five seconds later; window is then hidden to end it.
inline bool LoopEnds(Gtk::Window& window, const std::function<void()>& loop,
                     const std::function<void()>& act) {
    bool timedOut = false;
    Glib::signal_idle().connect_once(act);
    sigc::connection guard = Glib::signal_timeout().connect(
        [&] {
            timedOut = true;
            window.hide();
            return false;
        },
        5000);
    loop();
    guard.disconnect();
    return !timedOut;
}

// A control on a form's client area by its widget name, or null.
inline Gtk::Widget* FindChild(Gtk::Container& parent, const std::string& name) {
    for (Gtk::Widget* child : parent.get_children()) {
        if (child->get_name() == name) {
            return child;
        }
    }
    return nullptr;
}

// The working folder's path.
inline std::string CurrentDir() {
    std::unique_ptr<char, decltype(&free)> cwd(get_current_dir_name(), free);
    return cwd ? cwd.get() : "";
}

// Runs the current directory at path for the life of the object, so relative paths such as
// chars/ resolve there.
class TWorkingDir {
  public:
    explicit TWorkingDir(const std::string& path) : previous_(get_current_dir_name(), free) {
        EXPECT_EQ(chdir(path.c_str()), 0) << path;
    }
    ~TWorkingDir() { EXPECT_EQ(chdir(previous_.get()), 0); }
    TWorkingDir(const TWorkingDir&) = delete;
    TWorkingDir& operator=(const TWorkingDir&) = delete;

  private:
    std::unique_ptr<char, decltype(&free)> previous_;
};

// The committed glyph set of the source tree, loaded once per test program; a model under test
// takes it with SetGlyphs.
inline const TGlyphSet& SourceGlyphs() {
    static const TGlyphSet glyphs = [] {
        TWorkingDir source(MARLIX_SOURCE_DIR);
        TGlyphSet loaded;
        if (!LoadCharImages(loaded).ok)
            loaded = TGlyphSet();
        return loaded;
    }();
    return glyphs;
}
inline bool SourceGlyphsLoaded() {
    return !SourceGlyphs()[0].Empty();
}

// Glyphs that are opaque white 16 x 16 squares: each character drawn is a block of its colour.
inline TGlyphSet WhiteSquareGlyphs() {
    TGlyphSet white;
    for (TImage& glyph : white) {
        glyph = TImage(16, 16);
        for (TBGRAPixel& p : glyph.pixels)
            p = TBGRAPixel{255, 255, 255, 255};
    }
    return white;
}

// The desktop's resolution and font for the life of the object, as Xft.dpi and gtk-font-name set
// them; both go back as they were.
class TDesktop {
  public:
    TDesktop(int dpi, const std::string& font) : settings_(Gtk::Settings::get_default()) {
        dpi_ = settings_->property_gtk_xft_dpi();
        font_ = settings_->property_gtk_font_name();
        settings_->property_gtk_xft_dpi() = dpi * 1024;
        settings_->property_gtk_font_name() = font;
    }
    ~TDesktop() {
        settings_->property_gtk_xft_dpi() = dpi_;
        settings_->property_gtk_font_name() = font_;
    }
    TDesktop(const TDesktop&) = delete;
    TDesktop& operator=(const TDesktop&) = delete;

  private:
    Glib::RefPtr<Gtk::Settings> settings_;
    int dpi_ = -1;
    Glib::ustring font_;
};

// Runs check once with the desktop's font as it is (font "") and once with it at 14 pt, then
// puts the desktop's font back. Windows made inside check take the font in force.
inline void AtUsualFontAnd14Pt(const std::function<void(const char* font)>& check) {
    const Glib::RefPtr<Gtk::Settings> settings = Gtk::Settings::get_default();
    const Glib::ustring desktopFont = settings->property_gtk_font_name();
    for (const char* font : {"", "Sans 14"}) {
        if (*font)
            settings->property_gtk_font_name() = font;
        check(font);
    }
    settings->property_gtk_font_name() = desktopFont;
}

} // namespace uitest
