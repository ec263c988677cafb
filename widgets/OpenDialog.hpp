// A file-open dialog: title, filters, must-exist, and the last chosen path kept between showings.
#pragma once

#include <gtkmm/filechooserdialog.h>
#include <gtkmm/window.h>
#include <memory>
#include <string>
#include <vector>

class TOpenDialog {
  public:
    // filter: description and pattern pairs separated by "|", e.g. "Text|*.txt|Any file|*.*";
    // several patterns of one choice are separated by ";". The first choice is in effect at first.
    TOpenDialog(std::string title, std::string filter);
    TOpenDialog(const TOpenDialog&) = delete;
    TOpenDialog& operator=(const TOpenDialog&) = delete;
    ~TOpenDialog();

    // Runs the dialog modally over parent, hidden files shown, opened on FileName(): that file
    // selected in its folder, or the nearest folder of it that exists. True when the user
    // confirmed an existing file, whose full path FileName() then gives (bytes, as the file system
    // names it).
    bool Execute(Gtk::Window* parent);
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& path) { fileName_ = path; }

    // The dialog while Execute runs it, else none; lets tests answer it.
    Gtk::FileChooserDialog* Running() { return running_ ? dialog_.get() : nullptr; }

  private:
    void Create();
    void StartAt(const std::string& path);

    std::string title_;
    std::string filter_;
    std::string fileName_;
    std::vector<std::unique_ptr<Gtk::FileFilter>> filters_; // outlive the dialog that uses them
    std::unique_ptr<Gtk::FileChooserDialog> dialog_;        // made at the first Execute, then kept
    bool running_ = false;
};
