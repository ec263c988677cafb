// A one-column, read-only string grid with a title row, on a Gtk::TreeView.
#pragma once

#include "widgets/AccessibleCells.hpp"
#include "widgets/PaintedTextCell.hpp"

#include <gtkmm/label.h>
#include <gtkmm/liststore.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>
#include <string>
#include <vector>

// Rows are numbered as the window code sees them: row 0 is the title row (shown as the column
// header), rows 1 .. RowCount() - 1 hold the data. Cell texts are byte strings; what GTK shows goes
// through the lossless byte/display pair.
//
// The current row follows one rule after every change of the row count: beyond the last row it
// becomes the last row; otherwise, when it is above the first data row and a data row exists, it
// becomes row 1. Only the user's moves (clicks, arrow keys) raise the selection signal.
class TStringGrid : public Gtk::ScrolledWindow {
  public:
    TStringGrid();
    TStringGrid(const TStringGrid&) = delete;
    TStringGrid& operator=(const TStringGrid&) = delete;

    int RowCount() const { return static_cast<int>(cells_.size()); }
    void SetRowCount(int count);

    // The current row, 0 when there is no data row.
    int Row() const { return row_; }
    // Moves the highlight as the program, not the user: no selection signal.
    void SetRow(int row);

    const std::string& Cell(int row) const;
    void SetCell(int row, const std::string& text);
    void CopyRow(int from, int to);

    int ColWidth() const;
    void SetColWidth(int width);

    // Data rows draw their text through painter, at least minHeight pixels tall; the cells still
    // hold the text, which the accessibility layer reads.
    void SetCellPainter(TCellPainter painter, int minHeight);
    // The accessibility layer reads speech(cell) for each data row instead of the cell itself,
    // which the painter still draws, and describe(cell) (else the cell) as its description.
    void SetCellSpeech(TCellSpeech speech, TCellSpeech describe = {});

    Gtk::TreeView& View() { return view_; }
    Gtk::Label& TitleLabel() { return title_; }

    // (column, row) of the new position; raised only by the user's moves.
    sigc::signal<void, int, int>& signal_selection() { return selection_; }

  private:
    struct TColumns : Gtk::TreeModelColumnRecord {
        TColumns() {
            add(text);
            add(drawn);
        }
        Gtk::TreeModelColumn<Glib::ustring> text;  // what the accessibility layer reads
        Gtk::TreeModelColumn<Glib::ustring> drawn; // what the painter draws
    };

    void AdjustRow();
    void ShowRow();
    void SelectionChanged();
    Gtk::TreeModel::iterator Iter(int row) const;

    TColumns columns_;
    Glib::RefPtr<Gtk::ListStore> store_;
    Gtk::TreeView view_;
    Gtk::TreeViewColumn column_;
    TPaintedTextCell renderer_;
    Gtk::Label title_;
    std::vector<std::string> cells_; // row 0 is the title
    TCellSpeech speech_;
    TCellSpeech describe_;
    TAccessibleCells accessibleCells_{view_};
    int row_ = 0;
    bool programMove_ = false;
    sigc::signal<void, int, int> selection_;
};
