#include "ui/Dialogs.hpp"

#include "ui/frmuAbout.hpp"
#include "ui/frmuCfg.hpp"
#include "ui/frmuFav.hpp"
#include "ui/frmuModSelect.hpp"

#include <cstdlib>

namespace {

TDialogs* owner = nullptr;

template <typename T> T& Built(std::unique_ptr<T> TDialogs::*slot) {
    // Asking for a dialog with nothing to own it is a fault in the program, not in its input.
    if (!owner)
        std::abort();
    std::unique_ptr<T>& dialog = owner->*slot;
    if (!dialog)
        dialog = std::make_unique<T>();
    return *dialog;
}

} // namespace

TDialogs::TDialogs() {
    owner = this;
}

// The favourites go with their window; when it was never built, the list kept for it goes too.
TDialogs::~TDialogs() {
    ForgetFavorites();
    owner = nullptr;
}

TfrmAbout& AboutWindow() {
    return Built(&TDialogs::about_);
}

TfrmFav& FavWindow() {
    return Built(&TDialogs::fav_);
}

TfrmCfg& CfgWindow() {
    return Built(&TDialogs::cfg_);
}

TfrmModSelect& ModSelectWindow() {
    return Built(&TDialogs::modSelect_);
}
