// The four dialogs. Each is built the first time it is wanted rather than at start-up, so that
// the main window comes up sooner; once built it stays, hidden between showings, until the
// TDialogs that owns it goes.
#pragma once

#include <memory>

class TModel;
class TGameWatch;
class TfrmAbout;
class TfrmFav;
class TfrmCfg;
class TfrmModSelect;

class TDialogs {
  public:
    TDialogs(TModel& model, TGameWatch& watch);
    ~TDialogs();
    TDialogs(const TDialogs&) = delete;
    TDialogs& operator=(const TDialogs&) = delete;

    // Each built on its first call.
    TfrmAbout& About();
    TfrmFav& Fav();
    TfrmCfg& Cfg();
    TfrmModSelect& ModSelect();

    // The dialog when it has been built, else null.
    TfrmAbout* AboutIfBuilt() const { return about_.get(); }
    TfrmFav* FavIfBuilt() const { return fav_.get(); }
    TfrmCfg* CfgIfBuilt() const { return cfg_.get(); }
    TfrmModSelect* ModSelectIfBuilt() const { return modSelect_.get(); }

  private:
    TModel& model_;
    TGameWatch& watch_;
    std::unique_ptr<TfrmAbout> about_;
    std::unique_ptr<TfrmFav> fav_;
    std::unique_ptr<TfrmCfg> cfg_;
    std::unique_ptr<TfrmModSelect> modSelect_;
};
