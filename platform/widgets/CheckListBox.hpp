// A list of entries, each with a tick box, on a Gtk::TreeView without headers.
#pragma once

#include <gtkmm/liststore.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>
#include <string>

// Entry texts are byte strings shown through the lossless byte/display pair. The user ticks an
// entry by clicking its box or with the space bar on the focused entry.
class TCheckListBox : public Gtk::ScrolledWindow {
  public:
    TCheckListBox();
    TCheckListBox(const TCheckListBox&) = delete;
    TCheckListBox& operator=(const TCheckListBox&) = delete;

    void Clear();
    int Add(const std::string& text); // returns the new entry's index; it starts unticked
    int Count() const { return static_cast<int>(store_->children().size()); }
    std::string Item(int index) const;
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    void SetItemHeight(int pixels);

    Gtk::TreeView& View() { return view_; }

  private:
    struct TColumns : Gtk::TreeModelColumnRecord {
        TColumns() {
            add(checked);
            add(text);
            add(bytes);
        }
        Gtk::TreeModelColumn<bool> checked;
        Gtk::TreeModelColumn<Glib::ustring> text;
        Gtk::TreeModelColumn<std::string> bytes;
    };

    Gtk::TreeModel::iterator Iter(int index) const;
    void Toggle(const Glib::ustring& path);
    bool KeyPressed(GdkEventKey* event);

    TColumns columns_;
    Glib::RefPtr<Gtk::ListStore> store_;
    Gtk::TreeView view_;
    Gtk::TreeViewColumn column_;
    Gtk::CellRendererToggle tick_;
    Gtk::CellRendererText label_;
};
