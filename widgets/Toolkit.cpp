#include "widgets/Toolkit.hpp"

#include <atk/atk.h>
#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <gtkmm/widget.h>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

void TakeToolkitOptions(int& argc, char**& argv) {
    gtk_parse_args(&argc, &argv);
}

bool StartToolkit(int& argc, char**& argv) {
    static const bool started = [&argc, &argv] {
        // Making the font map starts Pango reading the font configuration on its own thread; the
        // first text measured waits for it. Made first, that reading overlaps the toolkit's own
        // start (the display, the settings, the widget types).
        pango_cairo_font_map_get_default();
        if (!gtk_init_check(&argc, &argv)) {
            return false;
        }
        static Gtk::Main toolkit(argc, argv);
        return true;
    }();
    return started;
}

namespace {

// The window's own paint comes first; its controls' paints follow as the X server sends their
// exposures, which may come after the loop has run idle once. Nobody opens a box sooner.
constexpr unsigned kIconThemeDelayMs = 250;

} // namespace

void ReadIconThemeAfterFirstPaint(Gtk::Widget& window) {
    // Any question to the icon theme reads it whole, which the first message box's icon would
    // otherwise wait for. Nothing before the first paint asks it, and read before then it would
    // hold up that paint; so it is read once the loop has nothing left to do after it.
    auto first = std::make_shared<sigc::connection>();
    *first = window.signal_expose_event().connect(
        [first](GdkEventExpose*) {
            first->disconnect();
            Glib::signal_timeout().connect_once(
                [] { gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), "dialog-information"); },
                kIconThemeDelayMs, Glib::PRIORITY_LOW);
            return false;
        },
        true);
}

bool AddFontFile(const std::string& path) {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    if (!PANGO_IS_FC_FONT_MAP(map))
        return false;
    // Waits for the font map's reading of the configuration on its own thread, which the file
    // joins; the map then drops what it has made of the old one.
    FcConfig* config = pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(map));
    const auto* file = reinterpret_cast<const FcChar8*>(path.c_str());
    if (!FcConfigAppFontAddFile(config ? config : FcConfigGetCurrent(), file))
        return false;
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
    return true;
}

bool AccessibilityLayerLoaded() {
    // Without the layer every widget gets the accessibility kit's no-op object.
    AtkObjectFactory* factory = atk_registry_get_factory(atk_get_default_registry(), GTK_TYPE_WIDGET);
    return factory && !ATK_IS_NO_OP_OBJECT_FACTORY(factory);
}
