/*
 * Builds in memory the text a save would write and gives it to the chain reader in place of the
 * file on disk. PlanNameSave does so first for the config alone; if another name wins, it sorts
 * the steps after the config's last one into rewritable and blocking. Only when nothing blocks are
 * the later files rewritten in memory too, and the start-up read a second time to see whether that
 * gives the name.
 */
#include "gamecfg/ChainSave.hpp"

#include "gamecfg/NameAtLines.hpp"
#include "gamecfg/ConsoleText.hpp"
#include "gamecfg/NameLine.hpp"
#include "platform/AsciiCase.hpp"
#include "platform/FileOps.hpp"
#include "platform/FileRead.hpp"
#include "platform/FileTests.hpp"
#include "platform/MemoryFile.hpp"
#include "platform/PathRules.hpp"
#include "platform/TextFile.hpp"
#include "platform/UniqueFd.hpp"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <map>
#include <sys/stat.h>

namespace {

// A file this much larger than the command buffer cannot shrink into it by a change of one name
// (which holds at most 1,010 bytes per command); it is not rewritten in memory.
constexpr off_t MaxPlannedBytes = 4 * off_t(GameCommandBufferBytes);

enum class TMemory { Ok, Missing, Unreadable, TooLarge };

// What copy writes from the file open at fd, in memory.
template <class TCopy> TMemory CopyFromFd(int fd, TCopy copy, std::string& out) {
    TMemoryFile mem;
    if (mem.Create("marlix-plan") != 0)
        return TMemory::Unreadable;
    TLineReader reader(fd);
    TLineWriter writer(mem.Fd());
    // Flush must come before ReadAll, or lines still held by the writer would be absent from out.
    // A failed read, a failed write and a refused name all come back as Unreadable.
    const bool ok = copy(reader, writer) == TCopyResult::Ok && writer.Flush();
    return ok && mem.ReadAll(out) == 0 ? TMemory::Ok : TMemory::Unreadable;
}

// What copy writes from the file at path, in memory.
template <class TCopy> TMemory CopyInMemory(const std::string& path, TCopy copy, std::string& out) {
    out.clear();
    TUniqueFd fd;
    struct stat st;
    if (const int err = OpenRegularFile(path, fd, st))
        return err == ENOENT ? TMemory::Missing : TMemory::Unreadable;
    if (st.st_size > MaxPlannedBytes)
        return TMemory::TooLarge;
    return CopyFromFd(fd.Get(), copy, out);
}

// The same from a file's text already read.
template <class TCopy>
TMemory CopyTextInMemory(const std::string& text, TCopy copy, std::string& out) {
    out.clear();
    TMemoryFile in;
    // The copiers read from a descriptor, so the text goes into a memory file first. Writing
    // leaves the offset at its end; without Rewind the reader would find nothing.
    if (in.Create("marlix-plan") != 0 || WriteAll(in.Fd(), text.data(), text.size()) != 0 ||
        in.Rewind() != 0)
        return TMemory::Unreadable;
    return CopyFromFd(in.Fd(), copy, out);
}

} // namespace

// For /games/oa/baseoa/q3config.cfg, folder is /games/oa/baseoa, so the search is asked for with
// /games/oa and baseoa.
std::vector<std::string> ChainFoldersOf(const std::string& configPath) {
    const std::string folder = FolderPart(configPath);
    return ChainFolders(FolderPart(folder), FileNamePart(folder));
}

std::string ChainPathOf(const std::string& configPath) {
    return ChainFoldersOf(configPath).front() + "/q3config.cfg";
}

TGameName ReadChain(const std::vector<std::string>& folders,
                    const std::map<std::string, std::string>& contents) {
    return ReadGameName(folders, contents);
}

TGameName ReadGameNameFor(const std::string& configPath, const TChainReader& read) {
    return read(ChainFoldersOf(configPath), {});
}

// loadsName starts as true and is cleared only where a reason is found: a plan returned early for
// a file that is not regular or cannot be read still has it true, with after unread.
TSavePlan PlanNameSave(const std::string& configPath, const std::string& name,
                       const TChainReader& read) {
    TSavePlan plan;
    plan.configPath = configPath;
    plan.gameDir = FolderPart(FolderPart(configPath));
    // What is there but no regular file cannot be saved into; the save says so.
    if (PathExists(configPath) && !IsRegularFile(configPath))
        return plan;
    const std::string file = FileNamePart(configPath);
    if (file != "q3config.cfg") {
        plan.loadsName = false;
        plan.runByGame = false;
        plan.blockedWhy = "OpenArena does not read " + file + " at start-up, only q3config.cfg";
        return plan;
    }
    const std::vector<std::string> folders = ChainFoldersOf(configPath);
    // Steps are compared with this path as plain strings, so it must be spelled as the chain
    // spells it, which configPath may not be.
    const std::string key = ChainPathOf(configPath);
    std::map<std::string, std::string> contents;
    std::string saved;
    switch (CopyInMemory(
        configPath,
        [&](TLineReader& in, TLineWriter& out) { return CopyWithName(in, out, name); }, saved)) {
    case TMemory::Ok:
        break;
    // A save that creates the file writes this one line, so the plan reads the same text.
    case TMemory::Missing:
        saved = MakeNameLine(name) + "\n";
        break;
    case TMemory::Unreadable:
        return plan; // the save itself says what went wrong
    case TMemory::TooLarge:
        plan.loadsName = false;
        plan.blockedWhy = "OpenArena runs no q3config.cfg larger than " +
                          std::to_string(GameCommandBufferBytes / 1024) + " KiB, and this one is";
        return plan;
    }
    contents[key] = saved;
    plan.after = read(folders, contents);
    // The files this read took from the disk serve the read of the rewritten ones as well.
    std::map<std::string, std::string> texts;
    texts.swap(plan.after.texts);
    if (!plan.after.known) {
        plan.loadsName = false;
        plan.blockedWhy = "OpenArena's start-up cannot be worked out: " + plan.after.reason;
        return plan;
    }
    if (plan.after.name == name)
        return plan;
    plan.loadsName = false;
    const auto& steps = plan.after.steps;
    // The search runs backwards to the config's last step. For steps from config, autoexec,
    // config, autoexec it stops at the third, and last.base() is the fourth, where the loop below
    // starts.
    const auto last = std::find_if(steps.rbegin(), steps.rend(),
                                   [&](const TNameStep& s) { return s.file == key; });
    if (last == steps.rend()) {
        // The buffer takes one byte more than the text, hence >=: 131,071 bytes still fit an empty
        // buffer, 131,072 do not.
        plan.blockedWhy = saved.size() >= GameCommandBufferBytes
                              ? "OpenArena runs no q3config.cfg larger than " +
                                    std::to_string(GameCommandBufferBytes / 1024) + " KiB"
                              : "OpenArena does not run this q3config.cfg";
        return plan;
    }
    for (auto it = last.base(); it != steps.end(); ++it)
        (it->kind == TNameStepKind::Value && it->file != key ? plan.rewritable : plan.blocking)
            .push_back(*it);
    // Nothing after it: the file's own last step, which a save does not change (cvar_restart,
    // unset, vstr), is what wins.
    if (plan.rewritable.empty() && plan.blocking.empty())
        plan.blocking.push_back(*last);
    if (!plan.blocking.empty() || plan.rewritable.empty())
        return plan;
    for (const TLaterFile& later : LaterFiles(plan)) {
        const auto copy = [&](TLineReader& in, TLineWriter& out) {
            return CopyWithNameAt(in, out, name, later.lines);
        };
        std::string rewritten;
        // A text the first reading took is reused, so the rewrite starts from what that reading
        // saw. One file that fails leaves rewriteLoadsName false.
        const auto text = texts.find(later.path);
        if ((text != texts.end() ? CopyTextInMemory(text->second, copy, rewritten)
                                 : CopyInMemory(later.path, copy, rewritten)) != TMemory::Ok)
            return plan;
        contents[later.path] = rewritten;
    }
    // insert leaves keys already present alone, so the rewritten config and later files win over
    // their old texts.
    contents.insert(std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
    plan.fixed = read(folders, contents);
    plan.fixed.texts.clear();
    plan.rewriteLoadsName = plan.fixed.known && plan.fixed.name == name;
    return plan;
}

std::vector<TLaterFile> LaterFiles(const TSavePlan& plan) {
    std::vector<TLaterFile> files;
    for (const TNameStep& step : plan.rewritable) {
        auto file = std::find_if(files.begin(), files.end(),
                                 [&](const TLaterFile& f) { return f.path == step.file; });
        if (file == files.end())
            file = files.insert(files.end(), TLaterFile{step.file, {}});
        if (std::find(file->lines.begin(), file->lines.end(), step.line) == file->lines.end())
            file->lines.push_back(step.line);
    }
    return files;
}
