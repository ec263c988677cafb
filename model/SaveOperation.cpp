#include "model/SaveOperation.hpp"

#include "gamecfg/BatchSave.hpp"
#include "gamecfg/GameChain.hpp"
#include "model/Model.hpp"
#include "platform/FileOps.hpp"
#include "platform/FileTests.hpp"
#include "platform/PathRules.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

namespace {

// The game makes its home folders so when it first runs (ioquake3's mkdir, before the umask).
constexpr mode_t kGameFolderMode = 0750;

// The mod folder a config file lies in: "baseoa" for <home>/baseoa/q3config.cfg.
std::string ModFolderOf(const std::string& path) {
    return FileNamePart(FolderPart(path));
}

template <class T> bool Contains(const std::vector<T>& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TFileSave Recorded(const std::string& path, bool later, const TSaveResult& result) {
    TFileSave file;
    file.path = path;
    file.later = later;
    file.result = result;
    if (ResolveSymlinks(path, file.realPath) != 0)
        file.realPath = path;
    if (result.Ok() && result.status == TSaveStatus::Saved) {
        file.backupPath = file.realPath + ".bak";
        file.backupExists = PathExists(file.backupPath);
    } else if (result.status == TSaveStatus::RenameFailed && !result.backupPath.empty()) {
        file.backupPath = result.backupPath;
        file.backupExists = PathExists(file.backupPath);
    }
    return file;
}

} // namespace

bool TSaveQuestions::Reading(std::size_t, std::size_t) {
    return true;
}

bool TSaveQuestions::Step(std::size_t, std::size_t, const std::string&) {
    return true;
}

TSaveResult TSaveOperation::SaveOne(const std::string& path, const std::string& name,
                                    bool makeFolders) {
    TSaveResult result = SaveNameToConfig(path, name);
    if (result.status == TSaveStatus::Missing) {
        if (!questions_.AskToCreate(path, false))
            return result;
        return SaveNameToConfig(path, name, true);
    }
    // A game that never ran has made no folder yet: the save makes them as the game would.
    const std::string folder = FolderPart(path);
    if (makeFolders && result.status == TSaveStatus::CannotOpen && !PathExists(folder)) {
        result.status = TSaveStatus::Missing;
        if (!questions_.AskToCreate(path, true))
            return result;
        if (MakeFolders(folder, kGameFolderMode) != 0) {
            result.status = TSaveStatus::CannotOpen;
            return result;
        }
        return SaveNameToConfig(path, name, true);
    }
    return result;
}

bool TSaveOperation::PlanLater(const std::string& name, const std::vector<TSaveTarget>& targets,
                               std::vector<TPlanned>& plans, TLaterQuestion& question) {
    const auto goOn = [this](std::size_t done, std::size_t total) {
        return !model_.Ending() && questions_.Reading(done, total) && !model_.Ending();
    };
    question.name = name;
    bool allFixable = true;
    plans.reserve(targets.size());
    for (const TSaveTarget& target : targets) {
        if (!goOn(plans.size(), targets.size()))
            return false;
        const TSavePlan plan = PlanNameSave(target.path, name, model_.ChainReader());
        TPlanned& planned = plans.emplace_back();
        planned.runByGame = plan.runByGame;
        planned.loadsName = plan.loadsName;
        if (!plan.after.files.empty())
            planned.after = ModNameFrom(target.path, plan.after);
        if (!plan.loadsName && !plan.fixed.files.empty())
            planned.fixed = ModNameFrom(target.path, plan.fixed);
        if (!plan.runByGame || plan.loadsName)
            continue;
        question.targets.push_back({target, plan});
        question.unknown = question.unknown || !plan.after.known ||
                           (plan.rewriteLoadsName && !plan.fixed.known);
        const bool fixable = plan.blocking.empty() && plan.blockedWhy.empty() &&
                             plan.rewriteLoadsName;
        allFixable = allFixable && fixable;
        // A file that several mods run (baseoa's autoexec.cfg) is changed once, so its backup
        // keeps what it held before.
        for (const TLaterFile& file : fixable ? LaterFiles(plan) : std::vector<TLaterFile>()) {
            auto same = std::find_if(question.files.begin(), question.files.end(),
                                     [&](const TLaterFileReach& f) { return f.path == file.path; });
            if (same == question.files.end())
                same = question.files.insert(question.files.end(), {file.path, {}, {}});
            for (std::size_t line : file.lines)
                if (!Contains(same->lines, line))
                    same->lines.push_back(line);
        }
    }
    question.canChange = !question.targets.empty() && allFixable;
    if (!question.canChange) {
        question.files.clear();
        return true;
    }
    // The mods beyond the targets whose name comes from a command Yes changes: they start with
    // the new name too. What they start with is the model's, read once per change of the files.
    std::set<std::string> targetMods;
    for (const TSaveTarget& target : targets)
        targetMods.insert(ModFolderOf(target.path));
    TStringList others = model_.ModList(); // the base game first
    std::stable_partition(others.begin(), others.end(),
                          [](const std::string& mod) { return mod == "baseoa"; });
    others.erase(std::remove_if(others.begin(), others.end(),
                                [&](const std::string& mod) { return targetMods.count(mod) > 0; }),
                 others.end());
    const std::size_t total = targets.size() + others.size();
    for (std::size_t i = 0; i < others.size(); ++i) {
        if (!goOn(targets.size() + i, total))
            return false;
        const TModName& start = model_.StartName(model_.ModConfigPath(others[i]));
        if (start.lastFile.empty())
            continue;
        for (TLaterFileReach& file : question.files)
            if (file.path == start.lastFile && Contains(file.lines, start.lastLine))
                file.alsoStarts.push_back(others[i]);
    }
    return true;
}

TSaveOutcome TSaveOperation::Save(const std::string& name, const std::vector<TSaveTarget>& targets,
                                  bool batch) {
    TSaveOutcome out;
    out.name = name;
    out.batch = batch;
    // A name the file cannot hold is refused before any question.
    if (!NameFitsConfigLine(name, &out.why)) {
        out.kind = TSaveOutcome::TKind::Refused;
        return out;
    }
    questions_.Begins();
    struct TEnds {
        TSaveQuestions& questions;
        ~TEnds() { questions.Ends(); }
    } ends{questions_};
    std::vector<TPlanned> plans;
    TLaterQuestion later;
    if (!PlanLater(name, targets, plans, later)) {
        out.kind = TSaveOutcome::TKind::Cancelled;
        out.ended = model_.Ending();
        return out;
    }
    if (!later.targets.empty()) {
        out.laterAsked = true;
        out.later = questions_.AskAboutLaterNames(later);
        if (out.later == TLaterAnswer::ChangeThemToo && !later.canChange)
            out.later = TLaterAnswer::SaveOnly;
        if (out.later == TLaterAnswer::Cancel) {
            out.kind = TSaveOutcome::TKind::Cancelled;
            return out;
        }
    }
    TStringList paths;
    for (const TSaveTarget& target : targets)
        paths.push_back(target.path);
    out.games = afterGame_.RunningGames(paths);
    if (!out.games.empty() && !questions_.AskSaveWhileGameRuns(out.games)) {
        out.kind = TSaveOutcome::TKind::Cancelled;
        return out;
    }
    afterGame_.Supersede(paths, name);

    questions_.WritingBegins();
    std::map<std::string, TSaveResult> results; // by path, each file saved or attempted
    const TSaveOne saveOne = [&](const std::string& path, const std::string& n) {
        const TSaveResult result = SaveOne(path, n, !batch);
        out.files.push_back(Recorded(path, false, result));
        if (!result.Ok())
            questions_.FileFailed(out.files.back());
        results[path] = result;
        return result;
    };
    TStringList mods;
    if (batch)
        for (const TSaveTarget& target : targets)
            mods.push_back(target.mod);
    // The run's end stops a batch as Cancel does, also when it comes while a step lets the
    // windows answer.
    TBatchResult written = SaveNameToSelectedMods(
        mods, batch ? model_.OAConfigFile() : targets.front().path, name, saveOne,
        [this](std::size_t done, std::size_t total, const std::string& mod) {
            return !model_.Ending() && questions_.Step(done, total, mod) && !model_.Ending();
        },
        batch ? &model_.UntoldBatch() : nullptr);
    out.failed = std::move(written.failed);
    out.notDone = std::move(written.notDone);
    out.shared = written.shared;
    if (!batch && !written.oneFile.Ok())
        out.failed.push_back(targets.front().path);
    if (model_.Ending()) {
        out.ended = true;
        return out;
    }

    // The later files, once every config file has its name.
    const bool laterToo = out.later == TLaterAnswer::ChangeThemToo;
    if (laterToo && out.failed.empty() && out.notDone.empty())
        for (const TLaterFileReach& file : later.files) {
            const TSaveResult result = SaveNameAtLines(file.path, name, file.lines);
            out.files.push_back(Recorded(file.path, true, result));
            if (!result.Ok()) {
                out.laterFailed = true;
                questions_.FileFailed(out.files.back());
            }
        }

    // Which targets got the name: a mod that shares its file with an earlier one has its result.
    std::map<std::string, std::string> leaderOf; // a mod's path -> the path that was saved
    for (const TStringList& group : written.shared)
        for (const std::string& mod : group)
            leaderOf[model_.ModConfigPath(mod)] = model_.ModConfigPath(group.front());
    // The mods a stopped batch left were not attempted.
    const std::size_t attempted = targets.size() - out.notDone.size();
    TStringList savedPaths;
    for (std::size_t i = 0; i < attempted; ++i) {
        const TSaveTarget& target = targets[i];
        const auto leader = leaderOf.find(target.path);
        const auto result = results.find(leader == leaderOf.end() ? target.path : leader->second);
        if (result != results.end() && result->second.Ok())
            savedPaths.push_back(target.path);
    }
    afterGame_.SaveAgainAfter(out.games, savedPaths, name);
    out.againAfterGame = !out.games.empty() && !savedPaths.empty();

    // What the game starts with now: as planned when everything was written as planned, else read
    // again for each target that got the name.
    const bool laterChanged =
        std::any_of(out.files.begin(), out.files.end(), [](const TFileSave& f) { return f.later; });
    const bool asPlanned = out.failed.empty() && out.notDone.empty() && !out.laterFailed;
    if (laterChanged || !asPlanned)
        model_.ForgetStartNames(); // other mods run the changed files too
    const std::unordered_set<std::string> saved(savedPaths.begin(), savedPaths.end());
    std::vector<std::pair<std::string, TModName>> starts;
    out.targets.reserve(attempted);
    for (std::size_t i = 0; i < attempted; ++i) {
        questions_.Reading(i, attempted);
        const TSaveTarget& target = targets[i];
        TTargetOutcome& outcome = out.targets.emplace_back();
        outcome.target = target;
        outcome.saved = saved.count(target.path) > 0;
        const TPlanned& plan = plans[i];
        const std::optional<TModName>& start =
            laterChanged && !plan.loadsName ? plan.fixed : plan.after;
        if (asPlanned && plan.runByGame && start)
            outcome.start = *start;
        else if (outcome.saved)
            outcome.start = ReadModName(target.path, model_.ChainReader());
        else
            continue;
        starts.emplace_back(target.path, outcome.start);
    }
    model_.SetStartNames(std::move(starts));
    return out;
}

TSaveOutcome TSaveOperation::SaveAgain(
    const std::vector<std::pair<std::string, std::string>>& pathNames) {
    TSaveOutcome out;
    out.again = true;
    // Each file gets back the name that was saved into it, once, though links lead several paths
    // to it: a second save would make the first one's result the backup, in place of the file
    // the game left.
    std::vector<TFileId> saved;
    for (const auto& [path, name] : pathNames) {
        out.name = name;
        const std::optional<TFileId> file = FileIdOf(path);
        if (file && Contains(saved, *file))
            continue;
        const TSaveResult result = SaveOne(path, name, false);
        out.files.push_back(Recorded(path, false, result));
        if (!result.Ok()) {
            out.failed.push_back(path);
            questions_.FileFailed(out.files.back());
        }
        if (const std::optional<TFileId> now = FileIdOf(path))
            saved.push_back(*now);
    }
    model_.ForgetStartNames();
    return out;
}
