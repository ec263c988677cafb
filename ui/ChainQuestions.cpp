/*
 * Words the boxes a save puts to the player and turns the button picked into the answer the save
 * acts on. Small helpers phrase one start-up step, quote a name or join a list, and the TSaveAsker
 * methods assemble those pieces around fixed sentences. The result of AskMessageBox is the index
 * of the button in the list passed with it, so the order of the labels and the comparisons after
 * each call must change together. Nothing is kept between calls: each text comes from the
 * arguments alone.
 */
#include "ui/ChainQuestions.hpp"

#include "common/MessageBoxes.hpp"
#include "gamecfg/GameChain.hpp"
#include "ui/Reports.hpp"

namespace {

const std::string kCaption = "Name set elsewhere";

const std::string kRunningQuestion =
    "OpenArena is running. It rewrites q3config.cfg when it quits, which would undo this change. "
    "Quit the game first, or save now and Marlix will save again right after the game has quit.";
// Starts with a blank because it is joined straight onto kRunningQuestion.
const std::string kQuitNote = " If you quit Marlix before the game, it will not save again.";

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// What a step does, in a few words after where it stands.
std::string StepWords(const TNameStep& step, const std::string& gameDir) {
    const std::string where = DescribeStep(step, gameDir);
    switch (step.kind) {
    case TNameStepKind::Value:
    case TNameStepKind::Vstr:
        return where + " sets " + Quoted(step.name);
    case TNameStepKind::Unset:
        return where + ": unset name gives the game's default, UnnamedPlayer";
    case TNameStepKind::Restart:
        return where + ": cvar_restart gives the game's default, UnnamedPlayer";
    case TNameStepKind::Reset:
        return where + ": reset name gives back the first name set, " + Quoted(step.name);
    case TNameStepKind::Toggle:
        return where + ": toggle picks " + Quoted(step.name) + " from a list";
    }
    // Reached only by a kind the switch does not list: the player then still reads where the step
    // stands. With no default label, a compiler can warn when a new kind is added and not handled
    // here.
    return where;
}

// "a", "a and b", "a, b and c".
std::string Listed(const TStringList& items) {
    std::string text;
    // The first item is tested before the last, so a lone item gets no " and ". With three items
    // the separators are "" at 0, ", " at 1 and " and " at 2.
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

// The folder of the mod folders, for naming files relative to it.
std::string GameDirOf(const TLaterTarget& t) {
    return t.plan.gameDir;
}

} // namespace

std::string GameOfMod(const std::string& mod) {
    return mod == "baseoa" ? "the base game" : mod;
}

std::string CommandLineNameNote(const std::vector<TGameProcess>& games) {
    // The first game that sets a name decides the text; later ones are not mentioned.
    for (const TGameProcess& game : games)
        if (game.setsName)
            return "The running game was started with the name " + Quoted(game.name) +
                   " on its command line: that name wins while it runs, and at every start from "
                   "that launcher, whatever the config files hold.";
    return {};
}

TLaterAnswer TSaveAsker::AskAboutLaterNames(const TLaterQuestion& question) {
    std::string lines;
    TStringList still;
    for (const TLaterTarget& t : question.targets) {
        // An empty mod means the steps are listed without a heading; otherwise they are indented
        // under the mod's own line.
        const std::string indent = t.target.mod.empty() ? "- " : "  - ";
        if (!t.target.mod.empty())
            lines += "\n" + t.target.mod + ":";
        for (const TNameStep& step : t.plan.rewritable)
            lines += "\n" + indent + StepWords(step, GameDirOf(t));
        for (const TNameStep& step : t.plan.blocking)
            lines += "\n" + indent + StepWords(step, GameDirOf(t));
        if (!t.plan.blockedWhy.empty())
            lines += "\n" + indent + t.plan.blockedWhy;
        // Only a target whose resulting name is known adds a phrase, such as: the base game will
        // start as "Bob". The list may therefore stay empty, which the last question below allows
        // for.
        if (t.plan.after.known)
            still.push_back((t.target.mod.empty() ? std::string("the game") : GameOfMod(t.target.mod)) +
                            " will start as " + Quoted(t.plan.after.name));
    }
    // Needs at least one target, as front() on an empty vector is undefined. The first target's
    // folder serves to shorten the paths of all the files below.
    const std::string gameDir = GameDirOf(question.targets.front());
    std::string reach;
    for (const TLaterFileReach& file : question.files) {
        if (file.alsoStarts.empty())
            continue;
        TStringList games;
        for (const std::string& mod : file.alsoStarts)
            games.push_back(GameOfMod(mod));
        reach += "\n" + RelativeToGame(file.path, gameDir) + " also starts " + Listed(games) + ": " +
                 (games.size() == 1 ? "it" : "they") + " will start as " +
                 Quoted(question.name) + " too.";
    }
    // The opening ends in a comma and each entry of lines begins with a line break, so the list
    // follows directly beneath it.
    const std::string start =
        (question.unknown ? "Marlix cannot tell which name OpenArena will start with after this "
                            "save: later in its start-up,"
                          : "OpenArena will not start as " + Quoted(question.name) +
                                " after this save: later in its start-up,") +
        lines + "\n\n";
    if (question.canChange) {
        // Each entry of reach begins with a line break; substr(1) drops the first, since start
        // already ends with a blank line. The test for empty must stay, because substr(1) throws
        // on an empty string.
        const int answer = AskMessageBox(
            kCaption,
            start + (reach.empty() ? "" : reach.substr(1) + "\n\n") +
                "Change the name there too? Each file changed keeps its old version as a .bak "
                "beside it. \"Save q3config.cfg only\" leaves those files as they are.",
            TMsgKind::Warning, {"Change there too", "Save q3config.cfg only", "Cancel"});
        // Any result other than 0 or 1 counts as Cancel, so nothing is saved without a button that
        // says so.
        return answer == 0 ? TLaterAnswer::ChangeThemToo
               : answer == 1 ? TLaterAnswer::SaveOnly
                             : TLaterAnswer::Cancel;
    }
    // Names what the game will start as only when that was worked out; an unknown outcome or an
    // empty list gets the vaguer wording, which also keeps "so ." from appearing.
    const std::string outcome =
        question.unknown || still.empty()
            ? "Marlix cannot change this for you, and cannot tell which name the game will start "
              "with. Save anyway?"
            : "Marlix cannot change this for you, so " + Listed(still) + ". Save anyway?";
    return AskMessageBox(kCaption, start + outcome, TMsgKind::Warning,
                         {"Save anyway", "Cancel"}) == 0
               ? TLaterAnswer::SaveOnly
               : TLaterAnswer::Cancel;
}

bool TSaveAsker::AskSaveWhileGameRuns(const std::vector<TGameProcess>& games) {
    const std::string named = CommandLineNameNote(games);
    return AskMessageBox("OpenArena Running",
                         kRunningQuestion + kQuitNote + (named.empty() ? "" : "\n\n" + named),
                         TMsgKind::Warning, {"Save now", "Cancel"}) == 0;
}

bool TSaveAsker::AskToCreate(const std::string& path, bool makeFolders) {
    const std::string what =
        makeFolders ? path + " does not exist yet, nor the folder it goes in (the game has not "
                             "run yet). Create the folders and the file with your name?"
                    : path + " does not exist yet. Create it with your name?";
    return AskMessageBox("OA Config File", what + " The game fills in the rest when it next starts.",
                         TMsgKind::Information, {"Create", "Don't save"}) == 0;
}

void TSaveAsker::FileFailed(const TFileSave& file) {
    ReportFileFailure(file);
}
