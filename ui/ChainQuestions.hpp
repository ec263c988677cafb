// The questions a save asks, put to the player in message boxes: a later start-up file that sets
// another name, a running game, a missing file. Each failed file is told as it fails; the whole
// outcome afterwards by ReportSaveOutcome. Needs no toolkit: the boxes go through the presenter.
#pragma once

#include "model/SaveOperation.hpp"

class TSaveAsker : public TSaveQuestions {
  public:
    TLaterAnswer AskAboutLaterNames(const TLaterQuestion& question) override;
    bool AskSaveWhileGameRuns(const std::vector<TGameProcess>& games) override;
    bool AskToCreate(const std::string& path, bool makeFolders) override;
    void FileFailed(const TFileSave& file) override;
};

// What a game started with its own name on the command line does to a save, for the question
// before it and the box after it; empty when none of games sets one.
std::string CommandLineNameNote(const std::vector<TGameProcess>& games);

// "the base game" for baseoa, the folder's name for a mod.
std::string GameOfMod(const std::string& mod);
