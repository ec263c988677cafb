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
// entry by clicking its box or with the space bar on the focused entry. The entries and their
// ticks are the list's own; the view's rows follow them, the rows on screen at once and the rest
// in slices on the main loop, each bounded in time, so that no number of entries holds the loop
// for long.
class TCheckListBox : public Gtk::ScrolledWindow {
  public:
    TCheckListBox();
    TCheckListBox(const TCheckListBox&) = delete;
    TCheckListBox& operator=(const TCheckListBox&) = delete;

    void Clear();
    int Add(const std::string& text); // returns the new entry's index; it starts unticked
    // Replaces every entry, all ticked or all not. The first FirstRows, more than a list shows at
    // once, are in the view at once; the rest follow (the view measures every row it holds
    // before it first appears). The rows of the last entries are used again, not made anew.
    void SetItems(std::vector<std::string> texts, bool checked);
    static constexpr int FirstRows = 32;
    // The ticks of the rows on screen change at once, the others' follow.
    void SetAllChecked(bool checked);
    // The entries on screen now, first to last; false while none is.
    bool VisibleRange(int& first, int& last);
    int Count() const { return static_cast<int>(texts_.size()); }
    // The entries whose rows the view shows: the first Rows() of Count(), all of them once
    // Following() ends, which it does when the rows show every entry and every tick. An entry
    // still to come takes no note.
    int Rows() const { return static_cast<int>(current_); }
    bool Following() const {
        return current_ < texts_.size() || StoreRows() > texts_.size() || ticksFrom_ < current_;
    }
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
    std::size_t StoreRows() const { return store_->children().size(); }
    // Brings the view's rows up to the entries: up to most rows, or until the monotonic clock
    // reaches deadline (microseconds) when that is not 0. Whether rows are left to do.
    bool Follow(std::size_t most, gint64 deadline);
    bool FollowSome();
    void FollowLater();
    void ShowTick(std::size_t index);
    void Toggle(const Glib::ustring& path);
    bool KeyPressed(GdkEventKey* event);

    TColumns columns_;
    Glib::RefPtr<Gtk::ListStore> store_;
    std::vector<std::string> texts_; // every entry
    std::vector<bool> ticks_;        // every entry's tick; the rows' ticks follow
    std::size_t current_ = 0;        // rows before it show their entries
    std::size_t ticksFrom_ = 0;      // from here to current_, a row's tick may still be behind
    sigc::connection following_;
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
