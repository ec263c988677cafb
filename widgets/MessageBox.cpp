#include "widgets/MessageBox.hpp"

#include "platform/ByteText.hpp"
#include "widgets/Form.hpp"

#include <cctype>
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
    AttachDialog(box, parent);
    box.present();
    const int answer = box.run();
    box.hide();
    // Without a window manager the focus would fall to the desktop.
    if (parent && parent->get_mapped())
        parent->present();
    return answer >= 0 && answer <= last ? answer : last;
}
