// The Favorites window.
#pragma once

#include "platform/widgets/Form.hpp"

#include <string>

class TfrmFav : public TForm {
  public:
    TfrmFav();
    ~TfrmFav() override;
};

// The one window of this kind while it exists; created at start-up.
extern TfrmFav* frmFav;

// Appends a name to the favourites list.
void AddFavorite(const std::string& name);
// The favourites hooks: read and write the list through the open settings file.
void LoadFavorites();
void SaveFavorites();
// Module initialisation: installs LoadFavorites and SaveFavorites as the favourites hooks.
void InitFavModule();
