// The four dialogs. Each is built the first time it is wanted rather than at start-up, so that
// the main window comes up sooner; once built it stays, hidden between showings, until the
// TDialogs that owns it goes. frmAbout, frmFav, frmCfg and frmModSelect point to it from then on.
#pragma once

#include <memory>

class TfrmAbout;
class TfrmFav;
class TfrmCfg;
class TfrmModSelect;

// One exists at a time: start-up's, or a test's.
class TDialogs {
  public:
    TDialogs();
    ~TDialogs();
    TDialogs(const TDialogs&) = delete;
    TDialogs& operator=(const TDialogs&) = delete;

  private:
    friend TfrmAbout& AboutWindow();
    friend TfrmFav& FavWindow();
    friend TfrmCfg& CfgWindow();
    friend TfrmModSelect& ModSelectWindow();

    std::unique_ptr<TfrmAbout> about_;
    std::unique_ptr<TfrmFav> fav_;
    std::unique_ptr<TfrmCfg> cfg_;
    std::unique_ptr<TfrmModSelect> modSelect_;
};

// The dialogs of the TDialogs that exists, each built on its first call.
TfrmAbout& AboutWindow();
TfrmFav& FavWindow();
TfrmCfg& CfgWindow();
TfrmModSelect& ModSelectWindow();
