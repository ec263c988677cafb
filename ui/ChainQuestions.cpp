#include "ui/ChainQuestions.hpp"

#include "common/MessageBoxes.hpp"
#include "gamecfg/ConfigRewrite.hpp"
#include "ui/Reports.hpp"

#include <algorithm>

namespace {

const std::string kCaption = "Name set elsewhere";

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// What a step does, in a few words after where it stands.
std::string StepWords(const TNameStep& step, const std::string& gameDir) {
    const std::string where = DescribeStep(step, gameDir);
    switch (step.kind) {
    case TNameStepKind::Value:
        return where + " sets " + Quoted(step.name);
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
    return where;
}

std::string FinalName(const TSavePlan& plan) {
    return plan.after.known ? Quoted(plan.after.name) : "another name";
}

} // namespace

TChainDecision AskAboutLaterNames(const std::vector<TChainTarget>& targets,
                                  const std::string& name) {
    TChainDecision decision;
    std::string lines;
    std::vector<std::string> still;
    bool allFixable = true;
    for (const TChainTarget& target : targets) {
        const TSavePlan plan = PlanNameSave(target.path, name);
        if (plan.loadsName)
            continue;
        const bool fixable = plan.blocking.empty() && plan.blockedWhy.empty() &&
                             plan.rewriteLoadsName;
        allFixable = allFixable && fixable;
        const std::string indent = target.label.empty() ? "- " : "  - ";
        if (!target.label.empty())
            lines += "\n" + target.label + ":";
        for (const TNameStep& step : plan.rewritable)
            lines += "\n" + indent + StepWords(step, plan.gameDir);
        for (const TNameStep& step : plan.blocking)
            lines += "\n" + indent + StepWords(step, plan.gameDir);
        if (!plan.blockedWhy.empty())
            lines += "\n" + indent + plan.blockedWhy;
        // A file that several mods run (baseoa's autoexec.cfg) is changed once, so its backup
        // keeps what it held before.
        for (const TLaterFile& file : fixable ? LaterFiles(plan) : std::vector<TLaterFile>()) {
            auto same = std::find_if(decision.rewrite.begin(), decision.rewrite.end(),
                                     [&](const TLaterFile& f) { return f.path == file.path; });
            if (same == decision.rewrite.end())
                same = decision.rewrite.insert(decision.rewrite.end(), {file.path, {}});
            for (std::size_t line : file.lines)
                if (std::find(same->lines.begin(), same->lines.end(), line) == same->lines.end())
                    same->lines.push_back(line);
        }
        still.push_back((target.label.empty() ? "" : target.label + ": ") + FinalName(plan));
    }
    if (still.empty())
        return decision;
    std::string stillText;
    for (std::size_t i = 0; i < still.size(); ++i)
        stillText += (i ? ", " : "") + still[i];
    const std::string start = "OpenArena will not start as " + Quoted(name) +
                              " after this save: later in its start-up," + lines + "\n\n";
    if (allFixable) {
        const int answer = AskMessageBox(
            kCaption,
            start + "Change the name there too? Each file changed keeps its old version as a "
                    ".bak beside it. With No, only q3config.cfg is saved.",
            TMsgKind::Warning, {"Yes", "No", "Cancel"});
        decision.go = answer != 2;
        if (answer == 0)
            return decision;
    } else {
        const int answer = AskMessageBox(
            kCaption,
            start + "Marlix cannot change this for you, so the game will start as " + stillText +
                ". Save anyway?",
            TMsgKind::Warning, {"Save anyway", "Cancel"});
        decision.go = answer == 0;
    }
    decision.rewrite.clear();
    decision.note = "OpenArena will still start as " + stillText + ".";
    return decision;
}

std::string RewriteLaterNames(const TChainDecision& decision, const std::string& name) {
    bool all = true;
    for (const TLaterFile& file : decision.rewrite) {
        const TSaveResult result = SaveNameAtLines(file.path, name, file.lines);
        ReportSaveFailure(result);
        all = all && result.Ok();
    }
    return all ? decision.note
               : "OpenArena may still start with another name: a file that sets it later could "
                 "not be changed.";
}
