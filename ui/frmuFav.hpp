// The Favorites window: the favourites list in a grid, a preview of the highlighted name, and the
// list's persistence in the settings file.
#pragma once

#include "platform/Image.hpp"
#include "widgets/Buttons.hpp"
#include "widgets/Form.hpp"
#include "widgets/Shape.hpp"
#include "widgets/StringGrid.hpp"

#include <string>

// The grid is the favourites list itself: rows 1 .. RowCount - 1, one name each.
class TfrmFav : public TForm {
  public:
    TfrmFav();
    ~TfrmFav() override;

    TStringGrid sgNames;
    TShape shpPrv;
    TBitBtn btnSelect;
    TBitBtn btnRemove;
    TBitBtn btnCancel;

    void btnSelectClick();
    void btnRemoveClick();
    void btnCancelClick();
    void sgNamesSelection(int col, int row);
    void shpPrvPaint(TImage& canvas);

  protected:
    void FormCreate() override;
    void FormShow() override;
};

// The one window of this kind while it exists; built when first wanted, taking over the list
// kept until then.
extern TfrmFav* frmFav;

// Appends a name to the favourites list, whether or not the window is built or shown.
void AddFavorite(const std::string& name);
// When name is in the list, makes its row the current one, which the window shows at its next
// showing, and returns true.
bool HighlightFavorite(const std::string& name);
// Draws the highlighted favourite onto the preview's pixels; nothing when no row is current.
void RefreshPreview(TImage& canvas);
// The favourites hooks: read and write the list through the open settings file.
void LoadFavorites();
void SaveFavorites();
// Empties the list kept while no window is built; the window's owner calls it when it goes, as
// the list would have gone with the window.
void ForgetFavorites();
// Module initialisation: installs LoadFavorites and SaveFavorites as the favourites hooks.
void InitFavModule();
