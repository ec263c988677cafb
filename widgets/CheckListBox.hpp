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
    // Replaces every entry, all ticked or all not. The first FirstRows, more than a list shows at
    // once, go into the view as one finished list; the rest follow in slices on the main loop,
    // each bounded in time, so that no number of entries holds the loop for long, the first paint
    // included (the view measures every row it holds before it first appears). An entry still to
    // come counts: its text and tick can be read and set, and it takes no note until it is in.
    void SetItems(std::vector<std::string> texts, bool checked);
    static constexpr int FirstRows = 128;
    void SetAllChecked(bool checked);
    // The entries on screen now, first to last; false while none is.
    bool VisibleRange(int& first, int& last);
    int Count() const;
    // The entries in the view: the first Rows() of Count(). All of them once Filling() ends.
    int Rows() const { return static_cast<int>(store_->children().size()); }
    bool Filling() const { return next_ < texts_.size(); }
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
    // Puts the entries from the next one to come into the view: up to count of them, or until
    // the monotonic clock reaches deadline (microseconds) when that is not 0.
    void AddRows(std::size_t count, gint64 deadline);
    bool FillSome();
    void EndFill(); // the store holds every entry
    void Toggle(const Glib::ustring& path);
    bool KeyPressed(GdkEventKey* event);

    TColumns columns_;
    Glib::RefPtr<Gtk::ListStore> store_;
    // While the list fills: every entry's text and tick; those before next_ are in the store,
    // which is where their ticks are read.
    std::vector<std::string> texts_;
    std::vector<bool> ticks_;
    std::size_t next_ = 0;
    sigc::connection filling_;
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
