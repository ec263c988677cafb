#include "widgets/MessageBox.hpp"

#include "platform/ByteText.hpp"
#include "widgets/Form.hpp"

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
    for (std::size_t i = buttons.size(); i-- > 0;)
        box.add_button(BytesToDisplay(buttons[i]), static_cast<int>(i));
    if (buttons.empty())
        box.add_button("OK", 0);
    box.set_default_response(0);
    AttachDialog(box, parent);
    box.present();
    const int answer = box.run();
    box.hide();
    // Without a window manager the focus would fall to the desktop.
    if (parent && parent->get_mapped())
        parent->present();
    return answer >= 0 && answer <= last ? answer : last;
}
