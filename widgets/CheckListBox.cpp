#include "widgets/CheckListBox.hpp"

#include "platform/ByteText.hpp"
#include "widgets/Toolkit.hpp"

#include <algorithm>
#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <limits>

namespace {

// The tick, the cells' padding and the columns' spacing, as designed: a row's texts wrap in what
// the note leaves of the rest.
constexpr int kFixedRoom = 44;
constexpr int kTickSize = 13; // the toolkit's own sizes
constexpr int kCellPadding = 2;

} // namespace

TCheckListBox::TCheckListBox() : store_(Gtk::ListStore::create(columns_)), fixedRoom_(kFixedRoom) {
    set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    set_shadow_type(Gtk::SHADOW_NONE);

    tick_.set_activatable(true);
    tick_.signal_toggled().connect(sigc::mem_fun(*this, &TCheckListBox::Toggle));
    column_.pack_start(tick_, false);
    column_.add_attribute(tick_.property_active(), columns_.checked);
    column_.pack_start(label_, true);
    column_.add_attribute(label_.property_text(), columns_.text);

    view_.set_model(store_);
    view_.append_column(column_);
    view_.set_headers_visible(false);
    view_.set_enable_search(false);
    view_.signal_key_press_event().connect(sigc::mem_fun(*this, &TCheckListBox::KeyPressed), false);
    view_.signal_row_activated().connect(
        [this](const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn* column) {
            if (column == &noteColumn_ && OnNoteActivated && !path.empty())
                OnNoteActivated(path[0]);
        });
    // The keys act on a visible entry from the start, not on one the first arrow key picks.
    view_.signal_focus_in_event().connect([this](GdkEventFocus*) {
        Gtk::TreeModel::Path path;
        Gtk::TreeViewColumn* column = nullptr;
        view_.get_cursor(path, column);
        if (path.empty() && StoreRows() > 0)
            view_.set_cursor(Gtk::TreeModel::Path("0"));
        return false;
    });
    // Whatever brought entries on screen (a showing, a scroll, new entries) ends in a paint.
    view_.signal_expose_event().connect(
        [this](GdkEventExpose*) {
            NameEntriesOnScreen();
            return false;
        },
        true);
    add(view_);
    view_.show();
}

Gtk::TreeModel::iterator TCheckListBox::Iter(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= StoreRows())
        return Gtk::TreeModel::iterator();
    return store_->children()[index];
}

void TCheckListBox::Clear() {
    following_.disconnect();
    texts_.clear();
    ticks_.clear();
    current_ = ticksFrom_ = 0;
    cells_.DropFrom(0);
    store_->clear();
}

// A tick reads as what it does for its entry.
void TCheckListBox::NameTick(int index, const std::string& text) {
    // Column 0, cell 0 is tick_, packed first in the constructor. An entry "work" reads as "Save
    // to work".
    cells_.Set(index, 0, 0, "Save to " + BytesToDisplay(text), "");
}

// The note reads without its codes; its description gives them.
void TCheckListBox::DescribeNote(int index) {
    const std::string note = Note(index);
    if (speech_ && speech_(note) != note)
        cells_.Set(index, 1, -1, "", BytesToDisplay(describe_ ? describe_(note) : note));
}

void TCheckListBox::NameEntriesOnScreen() {
    int first = 0, last = -1;
    if (!AccessibilityLayerLoaded() || !VisibleRange(first, last))
        return;
    // Rows far from the screen are let go of, so the cells held stay few however far the list
    // is scrolled.
    const int rows = last - first + 1;
    cells_.DropOutside(first - 4 * rows, last + 4 * rows);
    for (int i = std::max(first, 0); i <= last && i < Rows(); ++i) {
        if (!cells_.Holds(i, 0))
            NameTick(i, Item(i));
        if (!cells_.Holds(i, 1))
            DescribeNote(i);
    }
}

int TCheckListBox::Add(const std::string& text) {
    texts_.push_back(text);
    ticks_.push_back(false);
    if (Follow(FirstRows, 0))
        FollowLater();
    return Count() - 1;
}

namespace {

// After the redraw, so that each slice's rows reach the screen, and before anything that works
// on the rows already in (their notes, their sizes).
constexpr int kFollowPriority = GDK_PRIORITY_REDRAW + 1;
constexpr gint64 kFollowSliceMicroseconds = 8000;
// Rows put in between two looks at the clock.
constexpr std::size_t kRowsPerClockCheck = 64;

} // namespace

bool TCheckListBox::Follow(std::size_t most, gint64 deadline) {
    GtkListStore* store = store_->gobj();
    GtkTreeModel* model = GTK_TREE_MODEL(store);
    std::size_t done = 0;
    const auto more = [&] {
        return done < most && (deadline == 0 || done % kRowsPerClockCheck != 0 ||
                               g_get_monotonic_time() < deadline);
    };
    // Each row written whole in one call, so that the view and the accessibility layer hear of
    // it once: its entry, its tick and no note yet.
    if (current_ < texts_.size() && more()) {
        Glib::Value<bool> tick;
        tick.init(columns_.checked.type());
        Glib::Value<Glib::ustring> shown;
        shown.init(columns_.text.type());
        Glib::Value<std::string> bytes;
        bytes.init(columns_.bytes.type());
        Glib::Value<Glib::ustring> none;
        none.init(columns_.note.type());
        gint columns[] = {columns_.checked.index(),   columns_.text.index(),
                          columns_.bytes.index(),     columns_.note.index(),
                          columns_.noteDrawn.index(), columns_.mark.index(),
                          columns_.tip.index()};
        GValue values[7];
        const std::size_t rows = StoreRows();
        GtkTreeIter iter;
        if (current_ < rows)
            gtk_tree_model_iter_nth_child(model, &iter, nullptr, static_cast<gint>(current_));
        for (; current_ < texts_.size() && more(); ++current_, ++done) {
            tick.set(ticks_[current_]);
            shown.set(BytesToDisplay(texts_[current_]));
            bytes.set(texts_[current_]);
            values[0] = *tick.gobj();
            values[1] = *shown.gobj();
            values[2] = *bytes.gobj();
            for (int i = 3; i < 7; ++i)
                values[i] = *none.gobj();
            if (ticksFrom_ == current_)
                ++ticksFrom_;
            if (current_ < rows) {
                gtk_list_store_set_valuesv(store, &iter, columns, values, 7);
                gtk_tree_model_iter_next(model, &iter);
            } else {
                gtk_list_store_insert_with_valuesv(store, &iter, -1, columns, values, 7);
            }
        }
    }
    // Rows past the last entry go, the last first.
    while (current_ == texts_.size() && StoreRows() > texts_.size() && more()) {
        GtkTreeIter last;
        gtk_tree_model_iter_nth_child(model, &last, nullptr, static_cast<gint>(StoreRows() - 1));
        gtk_list_store_remove(store, &last);
        ++done;
    }
    if (ticksFrom_ < current_ && more()) {
        GtkTreeIter iter;
        gtk_tree_model_iter_nth_child(model, &iter, nullptr, static_cast<gint>(ticksFrom_));
        for (; ticksFrom_ < current_ && more(); ++ticksFrom_, ++done) {
            gboolean ticked = FALSE;
            gtk_tree_model_get(model, &iter, columns_.checked.index(), &ticked, -1);
            if (static_cast<bool>(ticked) != ticks_[ticksFrom_])
                gtk_list_store_set(store, &iter, columns_.checked.index(),
                                   static_cast<gboolean>(ticks_[ticksFrom_]), -1);
            gtk_tree_model_iter_next(model, &iter);
        }
    }
    return Following();
}

bool TCheckListBox::FollowSome() {
    return Follow(std::numeric_limits<std::size_t>::max(),
                  g_get_monotonic_time() + kFollowSliceMicroseconds);
}

void TCheckListBox::FollowLater() {
    following_.disconnect();
    following_ = Glib::signal_idle().connect(sigc::mem_fun(*this, &TCheckListBox::FollowSome),
                                             kFollowPriority);
}

void TCheckListBox::ShowTick(std::size_t index) {
    if (index >= current_)
        return; // its row gets it when it shows its entry
    Gtk::TreeModel::Row row = *Iter(static_cast<int>(index));
    if (row[columns_.checked] != ticks_[index])
        row[columns_.checked] = static_cast<bool>(ticks_[index]);
}

void TCheckListBox::SetItems(std::vector<std::string> texts, bool checked) {
    cells_.DropFrom(0);
    texts_ = std::move(texts);
    ticks_.assign(texts_.size(), checked);
    current_ = ticksFrom_ = 0;
    // A new list starts at its top, wherever the last one was scrolled, its keys on the first row.
    get_vadjustment()->set_value(0);
    get_hadjustment()->set_value(0);
    Gtk::TreeModel::Path cursor;
    Gtk::TreeViewColumn* column = nullptr;
    view_.get_cursor(cursor, column);
    if (!cursor.empty() && StoreRows() > 0) {
        view_.set_cursor(Gtk::TreeModel::Path("0"));
        view_.get_selection()->unselect_all();
    }
    if (Follow(FirstRows, 0))
        FollowLater();
    else
        following_.disconnect();
}

void TCheckListBox::SetAllChecked(bool checked) {
    if (ticksFrom_ >= current_ && std::find(ticks_.begin(), ticks_.end(), !checked) == ticks_.end())
        return; // every row shows it already, or will when it shows its entry
    std::fill(ticks_.begin(), ticks_.end(), checked);
    int first = 0, last = -1;
    if (VisibleRange(first, last))
        for (int i = std::max(first, 0); i <= last; ++i)
            ShowTick(static_cast<std::size_t>(i));
    ticksFrom_ = 0;
    if (Follow(FirstRows, 0))
        FollowLater();
}

// On false, first and last are left untouched, so callers must check the result before using them.
bool TCheckListBox::VisibleRange(int& first, int& last) {
    Gtk::TreeModel::Path start, end;
    if (!view_.get_realized() || !view_.get_visible_range(start, end) || start.empty() ||
        end.empty())
        return false;
    first = start[0];
    last = end[0];
    return true;
}

std::string TCheckListBox::Item(int index) const {
    return index >= 0 && index < Count() ? texts_[static_cast<std::size_t>(index)] : std::string();
}

bool TCheckListBox::Checked(int index) const {
    return index >= 0 && index < Count() && ticks_[static_cast<std::size_t>(index)];
}

void TCheckListBox::SetChecked(int index, bool checked) {
    if (index < 0 || index >= Count())
        return;
    ticks_[static_cast<std::size_t>(index)] = checked;
    ShowTick(static_cast<std::size_t>(index));
}

void TCheckListBox::SetItemHeight(int pixels) {
    // The tick box holds the row to this height; the text keeps the height its font needs.
    tick_.set_fixed_size(-1, pixels);
}

void TCheckListBox::ScaleTo(const TFormScale& scale) {
    fixedRoom_ = scale.Px(kFixedRoom);
    if (scale.layout == 1)
        return;
    tick_.property_indicator_size() = scale.Px(kTickSize);
    for (Gtk::CellRenderer* cell :
         {static_cast<Gtk::CellRenderer*>(&tick_), static_cast<Gtk::CellRenderer*>(&label_),
          static_cast<Gtk::CellRenderer*>(&mark_)})
        cell->set_padding(scale.Px(kCellPadding), scale.Px(kCellPadding));
}

void TCheckListBox::ShowNotes(TCellPainter painter, int noteWidth, int minHeight,
                              TCellSpeech speech, TCellSpeech describe) {
    speech_ = std::move(speech);
    describe_ = std::move(describe);
    // Entries and marks are never cut, and the row fits the list's width, so that its tick and
    // note stay in view: an entry or a mark wider than its share wraps onto more lines.
    noteWidth_ = noteWidth;
    column_.set_expand(true);
    label_.property_ellipsize() = Pango::ELLIPSIZE_NONE;
    label_.property_wrap_mode() = Pango::WRAP_WORD_CHAR;
    mark_.property_wrap_mode() = Pango::WRAP_WORD_CHAR;
    // A break inside a folder name must not show a hyphen the name does not have.
    PangoAttrList* noHyphens = pango_attr_list_new();
    pango_attr_list_insert(noHyphens, pango_attr_insert_hyphens_new(FALSE));
    for (Gtk::CellRendererText* text : {&label_, &mark_})
        g_object_set(text->gobj(), "attributes", noHyphens, nullptr);
    pango_attr_list_unref(noHyphens);
    // The view cannot size its columns again while it is being allocated: that comes next, still
    // before the list is laid out and drawn.
    view_.signal_size_allocate().connect([this](Gtk::Allocation& shown) {
        Glib::signal_idle().connect_once(
            sigc::bind(sigc::mem_fun(*this, &TCheckListBox::FitColumns), shown.get_width()),
            Glib::PRIORITY_HIGH_IDLE);
    });
    note_.SetPainter(std::move(painter), minHeight);
    noteColumn_.pack_start(note_, true);
    noteColumn_.add_attribute(note_.property_text(), columns_.note);
    noteColumn_.add_attribute(note_.property_drawn(), columns_.noteDrawn);
    noteColumn_.set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
    noteColumn_.set_fixed_width(noteWidth);
    view_.append_column(noteColumn_);
    mark_.property_scale() = 0.8;
    markColumn_.pack_start(mark_, false);
    markColumn_.add_attribute(mark_.property_text(), columns_.mark);
    view_.append_column(markColumn_);
    view_.set_tooltip_column(columns_.tip.index());
}

void TCheckListBox::FitColumns(int width) {
    // The rest not taken by the note is shared: three fifths to the entries, two to the marks.
    const int room = std::max(40, width - noteWidth_ - fixedRoom_);
    const int entries = room * 3 / 5;
    if (entries == label_.property_wrap_width().get_value())
        return;
    label_.property_wrap_width() = entries;
    mark_.property_wrap_width() = room - entries;
    view_.columns_autosize();
}

void TCheckListBox::SetTitles(const std::string& list, const std::string& entries,
                              const std::string& notes, const std::string& marks) {
    column_.set_title(entries);
    noteColumn_.set_title(notes);
    markColumn_.set_title(marks);
    if (AccessibilityLayerLoaded())
        view_.get_accessible()->set_name(list);
}

void TCheckListBox::SetNote(int index, const std::string& note, const std::string& mark) {
    Gtk::TreeModel::iterator it = index < Rows() ? Iter(index) : Gtk::TreeModel::iterator();
    if (!it)
        return;
    const std::string spoken = BytesToDisplay(speech_ ? speech_(note) : note);
    const std::string drawn = BytesToDisplay(note);
    const std::string shownMark = BytesToDisplay(mark);
    // The row's tooltip holds the whole note, which its column may have to cut.
    const std::string tip = Glib::Markup::escape_text(BytesToDisplay(mark.empty()   ? note
                                                                     : note.empty() ? mark
                                                                                    : note + " (" +
                                                                                          mark + ")"));
    // One change of the row for all four, which the view and the accessibility layer each
    // hear of once.
    gtk_list_store_set(store_->gobj(), it.gobj(), columns_.note.index(), spoken.c_str(),
                       columns_.noteDrawn.index(), drawn.c_str(), columns_.mark.index(),
                       shownMark.c_str(), columns_.tip.index(), tip.c_str(), -1);
    // A note on screen, or one whose cell the layer already holds, gets its description now;
    // the others as they come on screen.
    int first = 0, last = -1;
    if (cells_.Holds(index, 1) || (AccessibilityLayerLoaded() && VisibleRange(first, last) &&
                                   index >= first && index <= last))
        DescribeNote(index);
}

std::string TCheckListBox::Note(int index) const {
    Gtk::TreeModel::iterator it = index < Rows() ? Iter(index) : Gtk::TreeModel::iterator();
    return it ? DisplayToBytes(Glib::ustring((*it)[columns_.noteDrawn]).raw()) : std::string();
}

std::string TCheckListBox::Mark(int index) const {
    Gtk::TreeModel::iterator it = index < Rows() ? Iter(index) : Gtk::TreeModel::iterator();
    return it ? DisplayToBytes(Glib::ustring((*it)[columns_.mark]).raw()) : std::string();
}

// A click acts on the tick as drawn, which a row still to follow may not have caught up with.
void TCheckListBox::Toggle(const Glib::ustring& path) {
    Gtk::TreeModel::iterator it = store_->get_iter(path);
    const std::size_t index = it ? static_cast<std::size_t>(store_->get_path(it)[0]) : 0;
    if (!it || index >= texts_.size())
        return;
    const bool checked = !(*it)[columns_.checked];
    ticks_[index] = checked;
    (*it)[columns_.checked] = checked;
}

bool TCheckListBox::KeyPressed(GdkEventKey* event) {
    // False passes other keys on to the view, so the arrow keys still move the cursor.
    if (event->keyval != GDK_space && event->keyval != GDK_KP_Space)
        return false;
    Gtk::TreeModel::Path path;
    Gtk::TreeViewColumn* column = nullptr;
    view_.get_cursor(path, column);
    if (path.empty())
        return false;
    Toggle(path.to_string());
    return true;
}
