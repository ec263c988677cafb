#include "ui/frmuFav.hpp"

#include "common/uCommon.hpp"
#include "names/Glyphs.hpp"
#include "platform/IniFile.hpp"
#include "ui/Hints.hpp"
#include "ui/NamePlate.hpp"
#include "widgets/Art.hpp"

#include <charconv>
#include <gdk/gdkkeysyms.h>
#include <set>
#include <string>

TfrmFav* frmFav = nullptr;

namespace {

// White or yellow names stay readable on the light list, and the row's own colour, the highlight
// included, shows around the plate.
void DrawRowName(const std::string& name, TImage& canvas) {
    DrawNamePlate(name, canvas, TPlateAlign::Centre);
}

// The favourites list while no window holds it: the window is built only when it is first wanted,
// and takes the list over then. pendingRow is the row HighlightFavorite made current, 0 for the
// grid's own choice.
TStringList pendingNames;
int pendingRow = 0;

void AppendRow(TStringGrid& grid, const std::string& name) {
    grid.SetRowCount(grid.RowCount() + 1);
    grid.SetCell(grid.RowCount() - 1, name);
}

} // namespace

TfrmFav::TfrmFav()
    : TForm("frmFav", "Favorites", 459, 459, TBorder::Fixed), btnSelect("_Select"),
      btnRemove("_Remove"), btnCancel("_Cancel") {
    frmFav = this;
    SetWindowIcon(MarlixIconSizes());

    SetNames(sgNames, "sgNames", "Favorite names");
    sgNames.SetCell(0, "Favorite names");
    SetFontHeight(sgNames.View(), 16);
    SetFontHeight(sgNames.TitleLabel(), 16);
    sgNames.SetCellPainter(DrawRowName, kGlyphCell + 2 * kPlateMargin);
    sgNames.signal_selection().connect(sigc::mem_fun(*this, &TfrmFav::sgNamesSelection));
    Place(sgNames, 9, 8, 440, 360);

    SetNames(shpPrv, "shpPrv", "Preview");
    shpPrv.SetBrushColor(72, 72, 72);
    shpPrv.OnPaint = [this](TImage& canvas) { shpPrvPaint(canvas); };
    Place(shpPrv, 8, 376, 441, 33);

    PlaceButton(*this, btnSelect, "btnSelect", 16, 8, 416, 192, 32,
                sigc::mem_fun(*this, &TfrmFav::btnSelectClick));
    PlaceButton(*this, btnRemove, "btnRemove", 16, 208, 416, 104, 32,
                sigc::mem_fun(*this, &TfrmFav::btnRemoveClick));
    PlaceButton(*this, btnCancel, "btnCancel", 16, 320, 416, 129, 32,
                sigc::mem_fun(*this, &TfrmFav::btnCancelClick));
    btnRemove.SetGlyph(ButtonPicture(TButtonPicture::Minus));
    btnCancel.SetGlyph(ButtonPicture(TButtonPicture::Quit));
    SetTabOrder({&btnSelect, &btnRemove, &btnCancel, &sgNames});
    SetDefaultButton(btnSelect);
    SetCancelButton(btnCancel);
    SetUpHints(*this);
    AddShortcut(GDK_Delete, Gdk::ModifierType(0), [this] { btnRemoveClick(); });
    AddShortcut(GDK_KP_Delete, Gdk::ModifierType(0), [this] { btnRemoveClick(); });
    // A double click on a name picks it, as Select does.
    sgNames.View().signal_row_activated().connect(
        [this](const Gtk::TreeModel::Path&, Gtk::TreeViewColumn*) { btnSelectClick(); });

    FormCreate();
    for (const std::string& name : pendingNames)
        AppendRow(sgNames, name);
    if (pendingRow > 0)
        sgNames.SetRow(pendingRow);
    ForgetFavorites();
}

// A window made after this one (tests make several) keeps the reference.
TfrmFav::~TfrmFav() {
    if (frmFav == this)
        frmFav = nullptr;
}

// The list has the focus, so the arrow keys, Enter and Delete act on it at once.
void TfrmFav::FormShow() {
    sgNames.View().grab_focus();
}

void TfrmFav::FormCreate() {
    sgNames.SetColWidth(440 - 4);
}

void TfrmFav::btnSelectClick() {
    const int r = sgNames.Row();
    if (r <= 0) {
        ShowMessageBox("Error", "No name is selected.", TMsgKind::Warning);
        return;
    }
    PlayerName = sgNames.Cell(r);
    Close();
}

// The last row moves into the removed one's place; the preview keeps its picture until the panel
// is next painted.
void TfrmFav::btnRemoveClick() {
    const int r = sgNames.Row();
    if (r <= 0)
        return;
    const int last = sgNames.RowCount() - 1;
    if (r != last)
        sgNames.CopyRow(last, r);
    sgNames.SetRowCount(sgNames.RowCount() - 1);
}

void TfrmFav::btnCancelClick() {
    Close();
}

void TfrmFav::sgNamesSelection(int, int) {
    shpPrv.Invalidate();
    shpPrv.Repaint();
}

void TfrmFav::shpPrvPaint(TImage& canvas) {
    RefreshPreview(canvas);
}

void RefreshPreview(TImage& canvas) {
    const int r = frmFav->sgNames.Row();
    if (r > 0)
        DrawColoredName(frmFav->sgNames.Cell(r), canvas);
}

void AddFavorite(const std::string& name) {
    if (frmFav)
        AppendRow(frmFav->sgNames, name);
    else
        pendingNames.push_back(name);
}

bool HighlightFavorite(const std::string& name) {
    if (!frmFav) {
        const auto at = std::find(pendingNames.begin(), pendingNames.end(), name);
        if (at == pendingNames.end())
            return false;
        pendingRow = static_cast<int>(at - pendingNames.begin()) + 1;
        return true;
    }
    TStringGrid& grid = frmFav->sgNames;
    for (int r = 1; r < grid.RowCount(); ++r) {
        if (grid.Cell(r) == name) {
            grid.SetRow(r);
            return true;
        }
    }
    return false;
}

// Keys 1 .. Count in order, empty values skipped. Only keys present in the section can give a
// name, so the loop runs over those rather than up to a hand-edited Count of two billion.
void LoadFavorites() {
    if (!IniFile)
        return;
    const int count = IniFile->ReadInteger("Favorites", "Count", 0);
    std::set<int> numbers;
    for (const std::string& key : IniFile->ReadSection("Favorites")) {
        int number = 0;
        const char* end = key.data() + key.size();
        const auto [next, error] = std::from_chars(key.data(), end, number);
        if (error == std::errc() && next == end && number >= 1 && number <= count &&
            key == std::to_string(number))
            numbers.insert(number);
    }
    for (int number : numbers) {
        const std::string name = IniFile->ReadString("Favorites", std::to_string(number), "");
        if (!name.empty())
            AddFavorite(name);
    }
}

// Numbered keys beyond the new count are left in the file; LoadFavorites never reads them.
void SaveFavorites() {
    if (!IniFile)
        return;
    TStringList names;
    if (frmFav) {
        const TStringGrid& grid = frmFav->sgNames;
        for (int r = 1; r < grid.RowCount(); ++r)
            names.push_back(grid.Cell(r));
    } else {
        names = pendingNames;
    }
    IniFile->WriteInteger("Favorites", "Count", static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
        IniFile->WriteString("Favorites", std::to_string(i + 1), names[i]);
}

void ForgetFavorites() {
    pendingNames.clear();
    pendingRow = 0;
}

void InitFavModule() {
    LoadFavoritesHook = LoadFavorites;
    SaveFavoritesHook = SaveFavorites;
}
