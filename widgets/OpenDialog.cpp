#include "widgets/OpenDialog.hpp"

#include "widgets/Form.hpp"

#include <glibmm/fileutils.h>
#include <glibmm/miscutils.h>
#include <gtkmm/stock.h>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

TOpenDialog::TOpenDialog(std::string title, std::string filter)
    : title_(std::move(title)), filter_(std::move(filter)) {}

TOpenDialog::~TOpenDialog() = default;

void TOpenDialog::Create() {
    dialog_ = std::make_unique<Gtk::FileChooserDialog>(title_, Gtk::FILE_CHOOSER_ACTION_OPEN);
    dialog_->add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
    dialog_->add_button(Gtk::Stock::OPEN, Gtk::RESPONSE_ACCEPT);
    dialog_->set_default_response(Gtk::RESPONSE_ACCEPT);
    dialog_->set_resizable(true);
    dialog_->set_local_only(true);
    dialog_->set_select_multiple(false);
    // Game folders such as ~/.openarena are hidden ones. The chooser reads the user's choice of
    // its own when it maps, so this comes after.
    dialog_->signal_map().connect([this] { dialog_->set_show_hidden(true); }, true);

    const std::vector<std::string> parts = Split(filter_, '|');
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        filters_.push_back(std::make_unique<Gtk::FileFilter>());
        Gtk::FileFilter& choice = *filters_.back();
        choice.set_name(parts[i]);
        for (const std::string& pattern : Split(parts[i + 1], ';'))
            // "*.*" means every file in this filter syntax; as a GTK glob it would hide names
            // without a dot.
            choice.add_pattern(pattern == "*.*" ? "*" : pattern);
        dialog_->add_filter(choice);
    }
    if (!filters_.empty())
        dialog_->set_filter(*filters_.front());
}

void TOpenDialog::StartAt(const std::string& path) {
    if (!path.empty() && Glib::file_test(path, Glib::FILE_TEST_IS_REGULAR)) {
        // A file the filter in effect would hide is shown through the first filter that lists it.
        const std::string name = Glib::path_get_basename(path);
        auto lists = [&name](Gtk::FileFilter* f) {
            GtkFileFilterInfo info{};
            info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
            info.display_name = name.c_str();
            return !f || gtk_file_filter_filter(f->gobj(), &info);
        };
        if (!lists(dialog_->get_filter()))
            for (const auto& f : filters_)
                if (lists(f.get())) {
                    dialog_->set_filter(*f);
                    break;
                }
        dialog_->set_filename(path);
        return;
    }
    // Else the nearest folder that exists on the way to it, or the home folder; never the list of
    // recently used files, which holds no game config.
    std::string folder = path.empty() ? Glib::get_home_dir() : Glib::path_get_dirname(path);
    while (!Glib::file_test(folder, Glib::FILE_TEST_IS_DIR) && folder != "/" && folder != ".")
        folder = Glib::path_get_dirname(folder);
    if (!Glib::file_test(folder, Glib::FILE_TEST_IS_DIR))
        folder = Glib::get_home_dir();
    dialog_->set_current_folder(folder);
}

bool TOpenDialog::Execute(Gtk::Window* parent) {
    if (!dialog_)
        Create();
    AttachDialog(*dialog_, parent);
    dialog_->set_modal(true);
    StartAt(fileName_);

    running_ = true;
    bool chosen = false;
    for (;;) {
        if (dialog_->run() != Gtk::RESPONSE_ACCEPT)
            break;
        const std::string name = dialog_->get_filename();
        // The chooser lets a typed name through; only an existing entry is an answer.
        if (!name.empty() && Glib::file_test(name, Glib::FILE_TEST_EXISTS)) {
            fileName_ = name;
            chosen = true;
            break;
        }
    }
    running_ = false;
    dialog_->hide();
    if (parent && parent->get_mapped())
        parent->present();
    return chosen;
}
