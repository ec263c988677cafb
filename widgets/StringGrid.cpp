#include "widgets/StringGrid.hpp"

#include "platform/ByteText.hpp"

#include <algorithm>

// The store is created from columns_, so columns_ must stay declared before it. One cell and an
// empty store make a grid with only its title.
TStringGrid::TStringGrid() : store_(Gtk::ListStore::create(columns_)), cells_(1) {
    set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    set_shadow_type(Gtk::SHADOW_IN);

    column_.pack_start(renderer_, true);
    column_.add_attribute(renderer_.property_text(), columns_.text);
    column_.add_attribute(renderer_.property_drawn(), columns_.drawn);
    column_.set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
    column_.set_alignment(0.5);
    column_.set_widget(title_);
    title_.show();

    view_.set_model(store_);
    view_.append_column(column_);
    view_.set_headers_visible(true);
    view_.set_headers_clickable(false);
    view_.set_enable_search(false);
    view_.set_grid_lines(Gtk::TREE_VIEW_GRID_LINES_BOTH);
    // Browse mode: the user can move the highlight but never clear it.
    view_.get_selection()->set_mode(Gtk::SELECTION_BROWSE);
    view_.get_selection()->signal_changed().connect(
        sigc::mem_fun(*this, &TStringGrid::SelectionChanged));
    add(view_);
    view_.show();
}

namespace {

Gtk::TreeModel::Path PathOf(int row) {
    Gtk::TreeModel::Path path;
    path.push_back(row - 1);
    return path;
}

} // namespace

Gtk::TreeModel::iterator TStringGrid::Iter(int row) const {
    return store_->get_iter(PathOf(row));
}

void TStringGrid::SetRowCount(int count) {
    count = std::max(count, 1);
    // Erasing the selected row can make GTK change the selection; the flag keeps that from being
    // reported as a user's move.
    programMove_ = true;
    while (RowCount() < count) {
        cells_.emplace_back();
        store_->append();
    }
    accessibleCells_.DropFrom(count - 1);
    while (RowCount() > count) {
        cells_.pop_back();
        // pop_back has already lowered RowCount(), so it now gives the number of the row to
        // remove: shrinking from 4 to 3 erases grid row 3, which is store row 2.
        store_->erase(Iter(RowCount()));
    }
    programMove_ = false;
    AdjustRow();
}

// With row 5 current, shrinking to a count of 3 gives row 2, and shrinking to the title alone
// gives 0; adding data after that gives row 1.
void TStringGrid::AdjustRow() {
    const int last = RowCount() - 1;
    if (row_ > last)
        row_ = last;
    else if (row_ < 1 && last >= 1)
        row_ = 1;
    ShowRow();
}

void TStringGrid::SetRow(int row) {
    if (row < 1 || row >= RowCount())
        return;
    row_ = row;
    ShowRow();
}

// Puts GTK's highlight and keyboard cursor on the current row without raising the signal.
void TStringGrid::ShowRow() {
    programMove_ = true;
    if (row_ >= 1)
        view_.set_cursor(PathOf(row_));
    else
        view_.get_selection()->unselect_all();
    programMove_ = false;
}

void TStringGrid::SelectionChanged() {
    if (programMove_)
        return;
    Gtk::TreeModel::iterator it = view_.get_selection()->get_selected();
    if (!it)
        return;
    const int row = store_->get_path(it)[0] + 1;
    // GTK may emit the changed signal when the selection is the same as before, so a repeat of the
    // current row stops here.
    if (row == row_)
        return;
    row_ = row;
    selection_.emit(0, row_);
}

// The reference to a valid row must not be kept across a change of the row count, which can move
// or destroy the string.
const std::string& TStringGrid::Cell(int row) const {
    static const std::string none;
    if (row < 0 || row >= RowCount())
        return none;
    return cells_[row];
}

void TStringGrid::SetCell(int row, const std::string& text) {
    if (row < 0 || row >= RowCount())
        return;
    cells_[row] = text;
    if (row == 0)
        title_.set_text(BytesToDisplay(text));
    else {
        Gtk::TreeModel::Row shown = *Iter(row);
        shown[columns_.text] = BytesToDisplay(speech_ ? speech_(text) : text);
        shown[columns_.drawn] = BytesToDisplay(text);
        // A cell read without its codes gives them in its description.
        if (speech_ && speech_(text) != text && row - 1 < TAccessibleCells::MaxRows)
            accessibleCells_.Set(row - 1, 0, -1, "",
                                 BytesToDisplay(describe_ ? describe_(text) : text));
    }
}

void TStringGrid::SetCellSpeech(TCellSpeech speech, TCellSpeech describe) {
    speech_ = std::move(speech);
    describe_ = std::move(describe);
    for (int row = 1; row < RowCount(); ++row)
        SetCell(row, std::string(cells_[row]));
}

void TStringGrid::CopyRow(int from, int to) {
    if (from < 0 || from >= RowCount())
        return;
    const std::string text = cells_[from];
    SetCell(to, text);
}

void TStringGrid::SetCellPainter(TCellPainter painter, int minHeight) {
    renderer_.SetPainter(std::move(painter), minHeight);
    column_.queue_resize();
}

int TStringGrid::ColWidth() const {
    return column_.get_fixed_width();
}

void TStringGrid::SetColWidth(int width) {
    column_.set_fixed_width(width);
}
