#include "widgets/MessageBox.hpp"

#include "platform/ByteText.hpp"
#include "widgets/CairoImage.hpp"
#include "widgets/Form.hpp"

#include <cctype>
#include <gtkmm/buttonbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/messagedialog.h>

namespace {

Gtk::MessageType TypeOf(TMsgKind kind) {
    switch (kind) {
    case TMsgKind::Warning:
        return Gtk::MESSAGE_WARNING;
    case TMsgKind::Error:
        return Gtk::MESSAGE_ERROR;
    case TMsgKind::Information:
        break;
    }
    return Gtk::MESSAGE_INFO;
}

// Line breaks in a text are layout; everything between them goes through the byte mapping.
std::string DisplayLines(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        out += BytesToDisplay(text.substr(start, end - start)) + '\n';
    }
    return out + BytesToDisplay(text.substr(start));
}

// The captions with a mnemonic each, Alt with the underlined letter pressing the button: the
// first letter or digit of a caption that no earlier caption has taken. A caption that marks
// its own with "_" keeps it.
std::vector<std::string> WithMnemonics(const std::vector<std::string>& captions) {
    std::string taken;
    for (const std::string& caption : captions) {
        const std::size_t mark = caption.find('_');
        if (mark != std::string::npos && mark + 1 < caption.size())
            taken += static_cast<char>(std::tolower(static_cast<unsigned char>(caption[mark + 1])));
    }
    std::vector<std::string> marked;
    for (const std::string& caption : captions) {
        std::string out = caption;
        if (caption.find('_') == std::string::npos)
            for (std::size_t i = 0; i < caption.size(); ++i) {
                const unsigned char c = static_cast<unsigned char>(caption[i]);
                const char lower = static_cast<char>(std::tolower(c));
                if (c < 128 && std::isalnum(c) && taken.find(lower) == std::string::npos) {
                    taken += lower;
                    out.insert(i, "_");
                    break;
                }
            }
        marked.push_back(out);
    }
    return marked;
}

Gtk::Label* LabelIn(Gtk::Widget& widget) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget))
        return label;
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
        for (Gtk::Widget* child : container->get_children())
            if (Gtk::Label* label = LabelIn(*child))
                return label;
    return nullptr;
}

// A button's frame, focus line and inner border at scale: its caption gets the padding they
// lack. The caption's font follows the screen already.
void ScaleButton(Gtk::Button& button, const TFormScale& scale) {
    Gtk::Label* caption = LabelIn(button);
    if (!caption)
        return;
    const Gtk::Requisition whole = button.size_request(), text = caption->size_request();
    const int sideX = (whole.width - text.width) / 2, sideY = (whole.height - text.height) / 2;
    caption->set_padding(scale.Px(sideX) - sideX, scale.Px(sideY) - sideY);
    // The padding asks for no new size of a box not yet on screen.
    caption->queue_resize();
}

// Every border and spacing under widget at scale, and the button rows' least sizes.
void ScaleSpacings(Gtk::Widget& widget, const TFormScale& scale) {
    auto* container = dynamic_cast<Gtk::Container*>(&widget);
    if (!container)
        return;
    container->set_border_width(scale.Px(container->get_border_width()));
    if (auto* box = dynamic_cast<Gtk::Box*>(container))
        box->set_spacing(scale.Px(box->get_spacing()));
    if (auto* row = dynamic_cast<Gtk::ButtonBox*>(container)) {
        int width = 0, height = 0, padX = 0, padY = 0;
        gtk_widget_style_get(GTK_WIDGET(row->gobj()), "child-min-width", &width, "child-min-height",
                             &height, "child-internal-pad-x", &padX, "child-internal-pad-y", &padY,
                             nullptr);
        row->set_child_min_width(scale.Px(width));
        row->set_child_min_height(scale.Px(height));
        row->set_child_ipadding_x(scale.Px(padX));
        row->set_child_ipadding_y(scale.Px(padY));
    }
    if (auto* button = dynamic_cast<Gtk::Button*>(container)) {
        ScaleButton(*button, scale);
        return;
    }
    for (Gtk::Widget* child : container->get_children())
        ScaleSpacings(*child, scale);
}

// The box drawn at the scale of the windows: its spacings and buttons as every designed size,
// its icon enlarged pixel for pixel by the whole factor, as the windows' pictures are. Its text
// is in the desktop's font, which follows the screen's resolution and the font by itself.
void ScaleBox(Gtk::MessageDialog& box, const TFormScale& scale) {
    // The dialog sets its spacings from its style as it gets it; they are scaled after that.
    box.ensure_style();
    ScaleSpacings(box, scale);
    auto* icon = dynamic_cast<Gtk::Image*>(box.get_image());
    if (scale.glyphs == 1 || !icon || icon->get_storage_type() != Gtk::IMAGE_STOCK)
        return;
    Gtk::StockID stock;
    Gtk::IconSize size;
    icon->get_stock(stock, size);
    if (const Glib::RefPtr<Gdk::Pixbuf> drawn = icon->render_icon(stock, size))
        icon->set(EnlargePixels(drawn, scale.glyphs));
}

// The scale of the window the box belongs to, else of the screen.
TFormScale ScaleFor(Gtk::Window* parent) {
    if (const auto* form = dynamic_cast<const TForm*>(parent))
        return form->Scale();
    return ScreenScale();
}

} // namespace

int PresentMessageBox(const std::string& caption, const std::string& text, TMsgKind kind,
                      const std::vector<std::string>& buttons) {
    // Texts may quote a name or a path, which are bytes; never markup.
    Gtk::MessageDialog box(DisplayLines(text), false, TypeOf(kind), Gtk::BUTTONS_NONE, true);
    box.set_title(BytesToDisplay(caption));
    // Without this the accessibility bus names the box after its icon kind, not its caption.
    box.get_accessible()->set_name(BytesToDisplay(caption));
    Gtk::Window* parent = ModalParent();
    // The first answer is the affirmative one; it goes on the right, as GNOME puts it. The
    // buttons are in place before the box is centred, since they decide its size.
    const int last = buttons.empty() ? 0 : static_cast<int>(buttons.size()) - 1;
    const std::vector<std::string> captions = WithMnemonics(buttons);
    for (std::size_t i = captions.size(); i-- > 0;)
        box.add_button(BytesToDisplay(captions[i]), static_cast<int>(i));
    if (buttons.empty())
        box.add_button("OK", 0);
    box.set_default_response(0);
    const TFormScale scale = ScaleFor(parent);
    if (scale.layout != 1)
        ScaleBox(box, scale);
    AttachDialog(box, parent);
    box.present();
    const int answer = box.run();
    box.hide();
    // Without a window manager the focus would fall to the desktop.
    if (parent && parent->get_mapped())
        parent->present();
    return answer >= 0 && answer <= last ? answer : last;
}
