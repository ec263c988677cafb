// The baseline for the start-up benchmark: the least gtkmm-2.4 program that shows a window of the
// main window's size, centred, and paints its client area the preview's grey.
#include <gtkmm/drawingarea.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

namespace {

class TGreyArea : public Gtk::DrawingArea {
  protected:
    bool on_expose_event(GdkEventExpose*) override {
        Cairo::RefPtr<Cairo::Context> cr = get_window()->create_cairo_context();
        cr->set_source_rgb(72 / 255.0, 72 / 255.0, 72 / 255.0);
        cr->paint();
        return true;
    }
};

} // namespace

int main(int argc, char** argv) {
    Gtk::Main toolkit(argc, argv);
    Gtk::Window window;
    window.set_title("Bare");
    window.set_position(Gtk::WIN_POS_CENTER);
    window.set_resizable(false);
    TGreyArea area;
    area.set_size_request(440, 342);
    window.add(area);
    area.show();
    Gtk::Main::run(window);
    return 0;
}
