#include "widgets/Form.hpp"

#include "widgets/Hints.hpp"
#include "widgets/Modifiers.hpp"
#include "widgets/Toolkit.hpp"

#include <algorithm>
#include <cmath>
#include <gdk/gdkkeysyms.h>
#include <gdkmm/screen.h>
#include <glibmm/main.h>
#include <gtkmm/container.h>
#include <gtkmm/settings.h>
#include <gtkmm/togglebutton.h>
#include <map>
#include <pango/pangocairo.h>

namespace {

TForm* mainForm = nullptr;      // the first form created, as the application's main window
std::vector<TForm*> modalForms; // innermost last

bool Unmodified(const GdkEventKey* event) {
    return HeldModifiers(event->state) == 0;
}

bool IsEnter(guint keyval) {
    return keyval == GDK_Return || keyval == GDK_KP_Enter || keyval == GDK_ISO_Enter;
}

constexpr int kReferencePixels = 1000;

// Ascent plus descent of font at an em of pixels, as Pango would measure it there. The face of the
// font at its own size (which the controls load anyway) is scaled straight to that size: no font
// is looked up for it, and no sample text is laid out, as asking Pango for its metrics would do.
double CellHeightAt(int pixels, const Glib::RefPtr<Pango::Context>& context,
                    const Pango::FontDescription& font) {
    const Glib::RefPtr<Pango::Font> loaded = context->load_font(font);
    if (!loaded || !PANGO_IS_CAIRO_FONT(loaded->gobj()))
        return 0;
    cairo_scaled_font_t* own = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(loaded->gobj()));
    if (!own || cairo_scaled_font_status(own) != CAIRO_STATUS_SUCCESS)
        return 0;
    cairo_matrix_t size, device;
    cairo_matrix_init_scale(&size, pixels, pixels);
    cairo_scaled_font_get_ctm(own, &device);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_get_font_options(own, options);
    cairo_scaled_font_t* large =
        cairo_scaled_font_create(cairo_scaled_font_get_font_face(own), &size, &device, options);
    cairo_font_options_destroy(options);
    cairo_font_extents_t extents{};
    cairo_scaled_font_extents(large, &extents);
    const bool ok = cairo_scaled_font_status(large) == CAIRO_STATUS_SUCCESS;
    cairo_scaled_font_destroy(large);
    return ok ? extents.ascent + extents.descent : 0;
}

} // namespace

int TFormScale::Px(int designed) const {
    return static_cast<int>(std::lround(designed * layout));
}

TFormScale TFormScale::For(double dpi, double fontPoints) {
    constexpr double kDesignDpi = 96, kDesignPoints = 10, kStep = 4; // quarter steps
    TFormScale scale;
    // The screen's factor to the nearest quarter, as desktops offer them: a resolution worked
    // out from the monitor's size (100 dpi on a 1280 x 1024 screen said to be 325 mm wide) keeps
    // the designed sizes. The font's is rounded up, so that its text never has less room than
    // designed.
    if (dpi > 0)
        scale.layout = std::max(1.0, std::round(dpi / kDesignDpi * kStep) / kStep);
    if (fontPoints > kDesignPoints)
        scale.layout *= std::ceil(fontPoints / kDesignPoints * kStep - 1e-6) / kStep;
    // A hair below a whole factor (a dpi of 191.9) still takes it.
    scale.glyphs = std::max(1, static_cast<int>(std::floor(scale.layout + 1e-6)));
    return scale;
}

TFormScale ScreenScale() {
    const Glib::RefPtr<Gdk::Screen> screen = Gdk::Screen::get_default();
    double dpi = screen ? screen->get_resolution() : -1;
    if (dpi <= 0)
        dpi = 96; // Pango's own default
    const Glib::RefPtr<Gtk::Settings> settings = Gtk::Settings::get_default();
    double points = 0;
    if (settings) {
        const Pango::FontDescription font(settings->property_gtk_font_name().get_value());
        const double size = double(font.get_size()) / PANGO_SCALE;
        points = font.get_size_is_absolute() ? size * 72 / dpi : size;
    }
    return TFormScale::For(dpi, points);
}

TForm::TForm(const std::string& name, const std::string& caption, int clientWidth, int clientHeight,
             TBorder border)
    : scale_(ScreenScale()), designWidth_(scale_.Px(clientWidth)) {
    clientWidth = scale_.Px(clientWidth);
    clientHeight = scale_.Px(clientHeight);
    if (!mainForm)
        mainForm = this;
    if (scale_.layout != 1)
        ScaleTooltips();
    set_name(name);
    set_title(caption);
    set_position(Gtk::WIN_POS_CENTER);
    if (border == TBorder::Fixed) {
        set_resizable(false);
        client_.set_size_request(clientWidth, clientHeight);
    } else {
        set_default_size(clientWidth, clientHeight);
    }
    add(client_);
    client_.show();
}

void TForm::Place(Gtk::Widget& control, int left, int top, int width, int height) {
    control.set_size_request(width < 0 ? width : scale_.Px(width),
                             height < 0 ? height : scale_.Px(height));
    client_.put(control, scale_.Px(left), scale_.Px(top));
    control.show();
}

void TForm::PlaceCentred(Gtk::Widget& control, int left, int top, int width, int height,
                         int pixelWidth, int pixelHeight) {
    control.set_size_request(pixelWidth, pixelHeight);
    client_.put(control, scale_.Px(left) + (scale_.Px(width) - pixelWidth) / 2,
                scale_.Px(top) + (scale_.Px(height) - pixelHeight) / 2);
    control.show();
}

void TForm::AnchorRight(Gtk::Widget& control, bool stretch) {
    if (rightAnchored_.empty())
        client_.signal_size_allocate().connect(
            [this](Gtk::Allocation& area) {
                const int extra = area.get_width() - designWidth_;
                if (extra <= 0)
                    return;
                for (auto& [widget, grows] : rightAnchored_) {
                    Gtk::Allocation a = widget->get_allocation();
                    if (grows)
                        a.set_width(a.get_width() + extra);
                    else
                        a.set_x(a.get_x() + extra);
                    widget->size_allocate(a);
                }
            },
            true);
    rightAnchored_.emplace_back(&control, stretch);
}

void TForm::PlaceStatusLine(Gtk::Widget& line, int height) {
    if (!withStatus_.get_parent()) {
        remove();
        withStatus_.pack_start(client_, Gtk::PACK_SHRINK);
        add(withStatus_);
        withStatus_.show();
    }
    line.set_size_request(-1, height < 0 ? height : scale_.Px(height));
    withStatus_.pack_start(line, Gtk::PACK_SHRINK);
    line.show();
}

void TForm::SetTabOrder(const std::vector<Gtk::Widget*>& controls) {
    tabOrder_ = controls;
    client_.set_focus_chain(controls);
}

void TForm::SetTabRow(const std::vector<Gtk::Widget*>& row) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        Gtk::Widget* control = row[i];
        // The row's stop in the tab order becomes the control that takes the focus.
        control->signal_focus_in_event().connect(
            [this, row, control](GdkEventFocus*) {
                for (Gtk::Widget*& stop : tabOrder_)
                    if (stop != control && std::find(row.begin(), row.end(), stop) != row.end()) {
                        stop = control;
                        client_.set_focus_chain(tabOrder_);
                    }
                return false;
            },
            false);
        control->signal_key_press_event().connect(
            [row, i](GdkEventKey* event) {
                if (!Unmodified(event))
                    return false;
                std::size_t to = i;
                switch (event->keyval) {
                case GDK_Left:
                case GDK_KP_Left:
                    to = i > 0 ? i - 1 : 0;
                    break;
                case GDK_Right:
                case GDK_KP_Right:
                    to = std::min(i + 1, row.size() - 1);
                    break;
                case GDK_Home:
                case GDK_KP_Home:
                    to = 0;
                    break;
                case GDK_End:
                case GDK_KP_End:
                    to = row.size() - 1;
                    break;
                default:
                    return false;
                }
                row[to]->grab_focus();
                return true;
            },
            false);
    }
}

void TForm::SetCancelButton(Gtk::Button& button) {
    cancel_ = &button;
}

void TForm::SetDefaultButton(Gtk::Button& button) {
    default_ = &button;
}

void TForm::AddShortcut(guint keyval, Gdk::ModifierType modifiers, std::function<void()> action) {
    shortcuts_.push_back(
        {gdk_keyval_to_lower(keyval), HeldModifiers(guint(modifiers)), std::move(action)});
}

void TForm::SetWindowIcon(const std::vector<Glib::RefPtr<Gdk::Pixbuf>>& sizes) {
    std::vector<Glib::RefPtr<Gdk::Pixbuf>> present;
    for (const auto& icon : sizes) {
        if (icon) {
            present.push_back(icon);
        }
    }
    if (!present.empty()) {
        set_icon_list(present);
    }
}

void TForm::ShowModal() {
    Glib::RefPtr<Glib::MainLoop> loop = Glib::MainLoop::create();
    sigc::connection ended = signal_hide().connect([&loop] { loop->quit(); });
    Gtk::Window* opener = ModalParent();
    if (opener == this)
        opener = nullptr;
    if (!get_mapped())
        AttachDialog(*this, opener);
    set_modal(true);
    // A reader then says the window is a dialog and reads its text as it opens.
    if (AccessibilityLayerLoaded())
        get_accessible()->set_role(Atk::ROLE_DIALOG);
    modalForms.push_back(this);
    present();
    // FormShow may already have closed the window; a loop started then would never end.
    if (get_visible()) {
        loop->run();
    }
    modalForms.erase(std::remove(modalForms.begin(), modalForms.end(), this), modalForms.end());
    ended.disconnect();
    set_modal(false);
    // Without a window manager the focus would fall to the desktop.
    if (opener && opener->get_mapped())
        opener->present();
}

TForm::~TForm() {
    if (mainForm == this)
        mainForm = nullptr;
    modalForms.erase(std::remove(modalForms.begin(), modalForms.end(), this), modalForms.end());
}

Gtk::Window* ModalParent() {
    for (auto it = modalForms.rbegin(); it != modalForms.rend(); ++it)
        if ((*it)->get_mapped())
            return *it;
    return mainForm && mainForm->get_mapped() ? mainForm : nullptr;
}

namespace {

// GTK centres a dialog's frame on its parent's client area, which puts it one title bar too low
// under a window manager. This centres frame on frame for a dialog whose client area has the given
// size, taking its decorations to be the parent's (one window manager decorates both alike), and
// keeps it on screen.
void CentreOnParentFrame(Gtk::Window& dialog, Gtk::Window& parent, int width, int height) {
    const Glib::RefPtr<Gdk::Window> outer = parent.get_window();
    Gdk::Rectangle frame;
    outer->get_frame_extents(frame);
    int clientWidth = 0, clientHeight = 0;
    outer->get_size(clientWidth, clientHeight);
    width += std::max(frame.get_width() - clientWidth, 0);
    height += std::max(frame.get_height() - clientHeight, 0);
    const Glib::RefPtr<Gdk::Screen> screen = parent.get_screen();
    const int x = frame.get_x() + (frame.get_width() - width) / 2;
    const int y = frame.get_y() + (frame.get_height() - height) / 2;
    dialog.set_position(Gtk::WIN_POS_NONE);
    dialog.move(std::max(0, std::min(x, screen->get_width() - width)),
                std::max(0, std::min(y, screen->get_height() - height)));
}

// Some dialogs (the file chooser) settle their size only when they are mapped; once mapped, the
// dialog is centred again at its real size, which changes nothing for one whose size was known.
gboolean CentreAgainWhenMapped(GtkWidget* widget, GdkEvent*, gpointer) {
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(CentreAgainWhenMapped),
                                         nullptr);
    GtkWindow* parent = gtk_window_get_transient_for(GTK_WINDOW(widget));
    if (parent && gtk_widget_get_mapped(GTK_WIDGET(parent))) {
        int width = 0, height = 0;
        gdk_drawable_get_size(GDK_DRAWABLE(widget->window), &width, &height);
        CentreOnParentFrame(*Glib::wrap(GTK_WINDOW(widget)), *Glib::wrap(parent), width, height);
    }
    return FALSE;
}

} // namespace

void AttachDialog(Gtk::Window& dialog, Gtk::Window* parent) {
    dialog.set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
    const bool onParent = parent && parent->get_mapped();
    if (onParent) {
        dialog.set_transient_for(*parent);
        const Gtk::Requisition wanted = dialog.size_request();
        int width = -1, height = -1;
        dialog.get_default_size(width, height);
        CentreOnParentFrame(dialog, *parent, std::max(width, wanted.width),
                            std::max(height, wanted.height));
        GtkWidget* widget = GTK_WIDGET(dialog.gobj());
        g_signal_handlers_disconnect_by_func(
            widget, reinterpret_cast<gpointer>(CentreAgainWhenMapped), nullptr);
        g_signal_connect(widget, "map-event", G_CALLBACK(CentreAgainWhenMapped), nullptr);
    } else {
        dialog.unset_transient_for();
        dialog.set_position(Gtk::WIN_POS_CENTER);
    }
    dialog.set_skip_taskbar_hint(onParent);
}

void TForm::Close() {
    closedWhileShowing_ = showing_;
    hide();
}

void TForm::on_show() {
    showing_ = true;
    closedWhileShowing_ = false;
    FormShow();
    showing_ = false;
    Gtk::Window::on_show();
    // A close asked for while the window was not yet visible had nothing to hide then.
    if (closedWhileShowing_) {
        hide();
    }
}

bool TForm::on_key_press_event(GdkEventKey* event) {
    for (const TShortcut& s : shortcuts_) {
        if (s.keyval == gdk_keyval_to_lower(event->keyval) &&
            s.modifiers == HeldModifiers(event->state)) {
            s.action();
            return true;
        }
    }
    if (cancel_ && event->keyval == GDK_Escape && Unmodified(event)) {
        cancel_->clicked();
        return true;
    }
    if (default_ && IsEnter(event->keyval) && Unmodified(event)) {
        Gtk::Widget* focus = get_focus();
        const bool onPushButton = dynamic_cast<Gtk::Button*>(focus) &&
                                  !dynamic_cast<Gtk::ToggleButton*>(focus) && focus->is_sensitive();
        if (!onPushButton && default_->is_sensitive()) {
            default_->clicked();
            return true;
        }
    }
    return Gtk::Window::on_key_press_event(event);
}

bool TForm::on_delete_event(GdkEventAny*) {
    Close();
    return true;
}

namespace {

void ApplyFont(Gtk::Widget& control, const Pango::FontDescription& font) {
    control.modify_font(font);
    if (auto* container = dynamic_cast<Gtk::Container*>(&control)) {
        for (Gtk::Widget* child : container->get_children()) {
            ApplyFont(*child, font);
        }
    }
}

} // namespace

Pango::FontDescription TForm::SetFontHeight(Gtk::Widget& control, int height) const {
    // Scaled as a length, but not rounded to a whole pixel.
    return ::SetFontHeight(control, height * scale_.layout);
}

Pango::FontDescription SetFontHeight(Gtk::Widget& control, double height) {
    Pango::FontDescription font = control.get_style()->get_font();
    if (height < 0) {
        font.set_absolute_size(-height * PANGO_SCALE);
    } else if (height > 0) {
        // Cell height scales with the em size, so it is measured at a large size, where the
        // rounding of ascent and descent to whole pixels no longer matters, and scaled down; once
        // for each font and language, as every control asks for the same few.
        const Glib::RefPtr<Pango::Context> context = control.get_pango_context();
        static std::map<std::string, double> cells;
        const auto [known, added] =
            cells.try_emplace(font.to_string() + "/" + context->get_language().get_string(), 0);
        if (added)
            known->second = CellHeightAt(kReferencePixels, context, font);
        const double cell = known->second;
        if (cell > 0) {
            font.set_absolute_size(height * kReferencePixels / cell * PANGO_SCALE);
        }
    }
    ApplyFont(control, font);
    return font;
}

void SetNames(Gtk::Widget& control, const std::string& widgetName,
              const std::string& accessibleName) {
    control.set_name(widgetName);
    if (Glib::RefPtr<Atk::Object> accessible = control.get_accessible()) {
        accessible->set_name(accessibleName);
    }
}
