/*
 * Builds each dialog on the first call of its accessor and hands back that same object on later
 * calls.
 */
#include "ui/Dialogs.hpp"

#include "ui/frmuAbout.hpp"
#include "ui/frmuCfg.hpp"
#include "ui/frmuFav.hpp"
#include "ui/frmuModSelect.hpp"

TDialogs::TDialogs(TModel& model, TGameWatch& watch) : model_(model), watch_(watch) {}

// Defined here, where the four dialog headers are included, because unique_ptr can only delete a
// complete type.
TDialogs::~TDialogs() = default;

TfrmAbout& TDialogs::About() {
    if (!about_)
        about_ = std::make_unique<TfrmAbout>();
    return *about_;
}

TfrmFav& TDialogs::Fav() {
    if (!fav_)
        fav_ = std::make_unique<TfrmFav>(model_);
    return *fav_;
}

TfrmCfg& TDialogs::Cfg() {
    if (!cfg_)
        cfg_ = std::make_unique<TfrmCfg>(model_);
    return *cfg_;
}

TfrmModSelect& TDialogs::ModSelect() {
    if (!modSelect_)
        modSelect_ = std::make_unique<TfrmModSelect>(model_, watch_);
    return *modSelect_;
}
