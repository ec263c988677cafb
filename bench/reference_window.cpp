// The fair floor for the start-up benchmark: a plain gtkmm-2.4 program that shows the main
// window's widgets in their places, with the same fonts and pixel heights, button pictures,
// tooltips and window icon, written as any gtkmm program would and sharing no code with Marlix.
// It starts Pango's font map first, so fontconfig loads while the toolkit starts. It reads no
// glyph images: the preview and the character map stay plain grey and black, so Marlix's reading
// and checking of its 128 glyph files counts against Marlix.
//
// Usage: reference_window FONT, where FONT is the description of the 16-pixel-cell font Marlix
// arrives at (ui_startup_bench asks Marlix once and passes it), so this program measures nothing.
// Run from the repository root: it reads data/icons/ and ui/art/ from there.
#include <algorithm>
#include <array>
#include <cstdio>
#include <gdkmm/cursor.h>
#include <gtkmm/alignment.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/entry.h>
#include <gtkmm/fixed.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>
#include <memory>
#include <pango/pangocairo.h>
#include <string>
#include <vector>

namespace {

// A rectangle in a fill colour inside a one-pixel black outline.
class TPanel : public Gtk::DrawingArea {
  public:
    TPanel(double red, double green, double blue) : red_(red), green_(green), blue_(blue) {}
    // Read once, in on_realize, so it must be set before the window is shown; a later change
    // leaves the cursor as it was.
    bool hand = false;

  protected:
    // The base class creates the panel's GdkWindow here, so the cursor can be set only after that
    // call.
    void on_realize() override {
        Gtk::DrawingArea::on_realize();
        if (hand)
            get_window()->set_cursor(Gdk::Cursor(Gdk::HAND2));
    }
    bool on_expose_event(GdkEventExpose*) override {
        Cairo::RefPtr<Cairo::Context> cr = get_window()->create_cairo_context();
        const Gtk::Allocation a = get_allocation();
        // Black goes over the whole panel first and the colour then covers all but the outermost
        // pixel on each side: a 40 by 30 swatch gets a 38 by 28 fill, and what stays black is the
        // outline.
        cr->set_source_rgb(0, 0, 0);
        cr->paint();
        cr->rectangle(1, 1, a.get_width() - 2, a.get_height() - 2);
        cr->set_source_rgb(red_, green_, blue_);
        cr->fill();
        return true;
    }

  private:
    double red_, green_, blue_;
};

class TPictureButton : public Gtk::Button {
  public:
    // Both scale factors of centre_ are 0, so the picture and caption keep their natural size in
    // the middle of the button instead of stretching with it. The true given to caption_ makes an
    // underscore mark the Alt key.
    TPictureButton(const std::string& caption, const std::string& picture,
                   const Pango::FontDescription& font)
        : centre_(0.5, 0.5, 0, 0), box_(false, 4), caption_(caption, true) {
        if (!picture.empty()) {
            // Throws when the picture can't be read, and nothing here catches it, so a run from
            // another folder ends before the window shows.
            image_.set(Gdk::Pixbuf::create_from_file(picture));
            box_.pack_start(image_, Gtk::PACK_SHRINK);
        }
        // A font set on the button doesn't reach the label inside it, so the label gets its own.
        caption_.modify_font(font);
        modify_font(font);
        box_.pack_start(caption_, Gtk::PACK_SHRINK);
        centre_.add(box_);
        add(centre_);
        show_all_children();
    }

  private:
    Gtk::Alignment centre_;
    Gtk::HBox box_;
    Gtk::Image image_;
    Gtk::Label caption_;
};

// left is in pixels from the client area's edge; the colours run from 0 to 1, as cairo takes them.
struct TSwatch {
    int left;
    double red, green, blue;
    const char* tip;
};

} // namespace

// The widgets are locals declared after toolkit, so they are destroyed before it.
int main(int argc, char** argv) {
    pango_cairo_font_map_get_default();
    Gtk::Main toolkit(argc, argv);
    // Counted after Gtk::Main has taken out the options GTK knows: with --display=:1 FONT, argc
    // drops from 3 to 2 and the check passes.
    if (argc != 2) {
        std::fputs("usage: reference_window FONT\n", stderr);
        return 2;
    }
    const Pango::FontDescription font(argv[1]);

    Gtk::Window window;
    window.set_title("Reference");
    window.set_position(Gtk::WIN_POS_CENTER);
    window.set_resizable(false);
    std::vector<Glib::RefPtr<Gdk::Pixbuf>> icons;
    for (const char* size : {"48", "32", "16"})
        icons.push_back(
            Gdk::Pixbuf::create_from_file(std::string("data/icons/marlix-") + size + ".png"));
    window.set_icon_list(icons);

    Gtk::VBox rows;
    Gtk::Fixed client;
    // With the 20-pixel status row below, the window comes to 440 by 362.
    client.set_size_request(440, 342);
    rows.pack_start(client, Gtk::PACK_SHRINK);
    window.add(rows);

    // Gtk::Fixed gives a child the size it requests, so the request and the position together fix
    // its rectangle. The client keeps a pointer to w, so w must stay at its address.
    const auto put = [&client](Gtk::Widget& w, int left, int top, int width, int height) {
        w.set_size_request(width, height);
        client.put(w, left, top);
    };

    Gtk::Label enterName("Enter your name below");
    enterName.set_alignment(0, 0);
    enterName.modify_font(font);
    // Measured after the font is set: text 150 pixels wide gets 150, while text of 120 still gets
    // 137.
    put(enterName, 7, 8,
        std::max(137, enterName.get_layout()->get_pixel_logical_extents().get_width()), 17);

    Gtk::Entry name;
    name.modify_font(font);
    name.set_text("x");
    put(name, 8, 32, 424, 24);

    // The left edges are written out because the steps differ: 49 pixels after the first, 47
    // before the last and 48 between the others.
    const std::array<TSwatch, 9> swatchColours = {{
        {8, 0, 0, 0, "^0 black: inserts ^0 (Ctrl+0)"},
        {57, 1, 0, 0, "^1 red: inserts ^1 (Ctrl+1)"},
        {105, 0, 128 / 255.0, 0, "^2 green: inserts ^2 (Ctrl+2)"},
        {153, 1, 1, 0, "^3 yellow: inserts ^3 (Ctrl+3)"},
        {201, 0, 0, 1, "^4 blue: inserts ^4 (Ctrl+4)"},
        {249, 0, 1, 1, "^5 cyan: inserts ^5 (Ctrl+5)"},
        {297, 1, 0, 1, "^6 magenta: inserts ^6 (Ctrl+6)"},
        {345, 1, 1, 1, "^7 white: inserts ^7 (Ctrl+7)"},
        {392, 1, 160 / 255.0, 0, "^8 orange: inserts ^8 (Ctrl+8)"},
    }};
    // Held by pointer so that each panel stays where it is while the vector grows.
    std::vector<std::unique_ptr<TPanel>> swatches;
    for (const TSwatch& s : swatchColours) {
        swatches.push_back(std::make_unique<TPanel>(s.red, s.green, s.blue));
        swatches.back()->hand = true;
        swatches.back()->set_tooltip_text(s.tip);
        put(*swatches.back(), s.left, 64, 40, 30);
    }

    // ui_startup_bench waits for exactly this grey on the screen. It probes 100 pixels below the
    // top of a centred 342-pixel window; this one is 362 high and starts 10 higher, so the point
    // falls 110 down, inside the panel's 96 to 136.
    TPanel preview(72 / 255.0, 72 / 255.0, 72 / 255.0);
    put(preview, 7, 96, 424, 40);

    TPanel charMap(0, 0, 0);
    charMap.hand = true;
    charMap.set_tooltip_text("Code 0");
    put(charMap, 7, 144, 256, 128);

    struct TButtonPlace {
        const char* caption;
        const char* picture;
        int left, top, width;
        const char* tip;
    };
    // Each underscore picks a different Alt key: C, S, E, A, O, Q, D and F. tabOrder below refers
    // to these rows by position, so moving or inserting one means renumbering it.
    const TButtonPlace places[] = {
        {"_Clear", "ui/art/broom.png", 273, 144, 160, "Empty the name box"},
        {"_Save to Config", "ui/art/floppy-disk.png", 274, 176, 160,
         "Write the name into the config file, keeping the old file as q3config.cfg.bak (Ctrl+S)"},
        {"Save S_elect", "ui/art/floppy-disk.png", 274, 208, 160,
         "Choose mods and write the name into their q3config.cfg"},
        {"_About", "ui/art/information.png", 274, 240, 160, "About Marlix"},
        {"C_onfig", "ui/art/tools.png", 273, 272, 160,
         "Choose the game config file to write, and where the settings live"},
        {"_Quit", "ui/art/quit.png", 273, 304, 160, "Close Marlix and write its settings"},
        {"A_dd to Fav", "ui/art/plus.png", 7, 304, 124, "Add the name to the favourites"},
        {"_Favorites", "ui/art/pinned-notes.png", 136, 304, 124, "Pick a name from the favourites"},
    };
    std::vector<std::unique_ptr<TPictureButton>> buttons;
    for (const TButtonPlace& p : places) {
        buttons.push_back(std::make_unique<TPictureButton>(p.caption, p.picture, font));
        buttons.back()->set_tooltip_text(p.tip);
        // The right-hand column steps down by 32, the button height, so its buttons touch; the
        // last ends at 304 + 32 = 336, within the client's 342.
        put(*buttons.back(), p.left, p.top, p.width, 32);
    }
    // Tab goes from the name to Clear, Quit, About, Config, Favorites, Add to Fav, Save Select and
    // Save to Config, which is neither the order of the table nor that on screen.
    const std::vector<Gtk::Widget*> tabOrder = {&name,
                                                buttons[0].get(),
                                                buttons[5].get(),
                                                buttons[3].get(),
                                                buttons[4].get(),
                                                buttons[7].get(),
                                                buttons[6].get(),
                                                buttons[2].get(),
                                                buttons[1].get(),
                                                &charMap};
    client.set_focus_chain(tabOrder);

    // Fixed text that agrees with the one-byte name "x" set above.
    Gtk::Label status("1 of 35 bytes");
    status.set_alignment(0, 0.5);
    status.set_padding(7, 0);
    // An ellipsized label asks for little width, so a long text is shortened rather than widening
    // the window; the tooltip holds it in full.
    status.set_ellipsize(Pango::ELLIPSIZE_MIDDLE);
    status.set_tooltip_text(status.get_text());
    status.set_size_request(-1, 20);
    rows.pack_start(status, Gtk::PACK_SHRINK);

    window.show_all();
    // Returns once the window is hidden, as closing it does.
    Gtk::Main::run(window);
    return 0;
}
