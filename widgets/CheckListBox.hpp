// A list of entries, each with a tick box, on a Gtk::TreeView without headers.
#pragma once

#include "widgets/AccessibleCells.hpp"
#include "widgets/Form.hpp"
#include "widgets/PaintedTextCell.hpp"

#include <functional>
#include <gtkmm/liststore.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>
#include <string>
#include <vector>

// Entry texts are byte strings shown through the lossless byte/display pair. The user ticks an
// entry by clicking its box or with the space bar on the focused entry.
class TCheckListBox : public Gtk::ScrolledWindow {
  public:
    TCheckListBox();
    TCheckListBox(const TCheckListBox&) = delete;
    TCheckListBox& operator=(const TCheckListBox&) = delete;

    void Clear();
    int Add(const std::string& text); // returns the new entry's index; it starts unticked
    // Replaces every entry at once, all ticked or all not: thousands take no longer than a few,
    // as the view sees the finished list instead of each row coming in.
    void SetItems(const std::vector<std::string>& texts, bool checked);
    void SetAllChecked(bool checked);
    // The entries on screen now, first to last; false while none is.
    bool VisibleRange(int& first, int& last);
    int Count() const { return static_cast<int>(store_->children().size()); }
    std::string Item(int index) const;
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    // The least height of a row; rows are taller where the font needs it, so no text is cut.
    void SetItemHeight(int pixels);
    // Draws the ticks and the cells' padding at the form's scale, and keeps room for them when
    // entries and marks wrap.
    void ScaleTo(const TFormScale& scale);

    // Two more columns beside the entries: a note that painter draws in noteWidth pixels, at
    // least minHeight tall, and a short mark in a smaller font. Both start empty for each entry
    // and are read by the accessibility layer as text. With an accessibility layer, the ticks and
    // notes of the entries on screen get their names and descriptions as they come on screen:
    // the layer's work for each change of an entry grows with the cells it holds. A note reads as
    // speech(note), described by describe(note) (else the note) where that differs.
    void ShowNotes(TCellPainter painter, int noteWidth, int minHeight, TCellSpeech speech = {},
                   TCellSpeech describe = {});
    void SetNote(int index, const std::string& note, const std::string& mark);
    std::string Note(int index) const;
    std::string Mark(int index) const;
    Gtk::TreeViewColumn& NoteColumn() { return noteColumn_; }
    // A double click (or Enter) on an entry's note, with the entry's index.
    std::function<void(int index)> OnNoteActivated;

    Gtk::TreeView& View() { return view_; }

    // The list's name and its columns' titles (entries, notes, marks) as a screen reader reads
    // them; the titles row itself stays hidden.
    void SetTitles(const std::string& list, const std::string& entries, const std::string& notes,
                   const std::string& marks);

  private:
    struct TColumns : Gtk::TreeModelColumnRecord {
        TColumns() {
            add(checked);
            add(text);
            add(bytes);
            add(note);
            add(mark);
            add(tip);
            add(noteDrawn);
        }
        Gtk::TreeModelColumn<bool> checked;
        Gtk::TreeModelColumn<Glib::ustring> text;
        Gtk::TreeModelColumn<std::string> bytes;
        Gtk::TreeModelColumn<Glib::ustring> note;
        Gtk::TreeModelColumn<Glib::ustring> mark;
        Gtk::TreeModelColumn<Glib::ustring> tip;       // markup
        Gtk::TreeModelColumn<Glib::ustring> noteDrawn; // the note as drawn; note is as read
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
    Gtk::TreeViewColumn noteColumn_;
    TPaintedTextCell note_;
    Gtk::TreeViewColumn markColumn_;
    Gtk::CellRendererText mark_;
    TCellSpeech speech_;
    TCellSpeech describe_;
    TAccessibleCells cells_{view_};
    void NameTick(int index, const std::string& text);
    // Wraps entries and marks so that a row fits width pixels.
    void FitColumns(int width);
    int noteWidth_ = 0;
    int fixedRoom_; // what a row takes besides its texts and note, at the list's scale
    void DescribeNote(int index);
    void NameEntriesOnScreen();
};
