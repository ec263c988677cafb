#include "ui/frmuFav.hpp"

#include "app/uCommon.hpp"

TfrmFav* frmFav = nullptr;

TfrmFav::TfrmFav() : TForm("frmFav", "Favorites", 459, 459, TBorder::Fixed) {
    frmFav = this;
    FormCreate();
}

TfrmFav::~TfrmFav() {
    frmFav = nullptr;
}

void AddFavorite(const std::string&) {}

void LoadFavorites() {}

void SaveFavorites() {}

void InitFavModule() {
    LoadFavoritesHook = LoadFavorites;
    SaveFavoritesHook = SaveFavorites;
}
