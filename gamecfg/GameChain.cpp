#include "gamecfg/GameChain.hpp"

#include "gamecfg/CommandBuffer.hpp"
#include "gamecfg/ConsoleText.hpp"
#include "platform/AsciiCase.hpp"
#include "platform/CNumbers.hpp"
#include "platform/FileOps.hpp"
#include "platform/FileRead.hpp"
#include "platform/FileTests.hpp"
#include "platform/PathRules.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <sys/stat.h>
#include <tuple>
#include <unordered_map>

const char* const GameDefaultName = "UnnamedPlayer";

namespace {

// File texts kept for the next exec of the same file, up to this many bytes in all: a file that
// runs itself is read once, while memory stays bounded however many files a chain runs.
constexpr std::size_t MaxCachedBytes = 8u << 20;
// Settings the chain may create before Marlix stops following it; each holds at most one
// command's worth of text, so this bounds their memory.
constexpr std::size_t MaxSettings = 8192;
// The game keeps 63 bytes of a file name given to exec, before ".cfg" is added.
constexpr std::size_t MaxQPath = 64;
// A name command held back by wait commands for more frames than this after the start-up files
// (about ten seconds at the game's frame rate, time enough to join a server) changes the name
// of a game already in use.
constexpr long long MaxStartupFrames = 1000;
// The bytes on top of the command buffer kept to find a run going round: a round that runs more
// of what was in the buffer before it is not found, and goes on until the work runs out.
constexpr std::size_t MarkBytes = 32 * 1024;

// The arguments from index from on, joined by one blank, as the console hands them to a command.
std::string ArgsFrom(const std::vector<TToken>& tokens, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < tokens.size(); ++i)
        out += (i > from ? " " : "") + tokens[i].text;
    return out;
}

// The console's atoi: C's, which takes the low 32 bits of what strtol reads.
int GameAtoi(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// What reading one file of the chain gave. TooLarge: a file that can never fit the command
// buffer, kept without its text.
enum class TFileRead { Missing, Text, TooLarge, Unreadable };

// The file's text as the game inserts it: up to its first NUL. A file too large for the command
// buffer is read only far enough to know that. work counts the bytes read.
TFileRead ReadChainFile(const std::string& path, std::string& text, std::size_t& work) {
    text.clear();
    TUniqueFd fd;
    struct stat st;
    if (const int err = OpenRegularFile(path, fd, st))
        // The game runs as the same user: what this process may not open, it may not either.
        return err == ENOENT || err == ENOTDIR || err == EACCES || err == ELOOP
                   ? TFileRead::Missing
                   : TFileRead::Unreadable;
    char chunk[16 * 1024];
    for (;;) {
        std::size_t n = 0;
        if (ReadSome(fd.Get(), chunk, sizeof chunk, n) != 0)
            return TFileRead::Unreadable;
        if (n == 0)
            break;
        work += n;
        const char* nul = static_cast<const char*>(std::memchr(chunk, '\0', n));
        text.append(chunk, nul ? static_cast<std::size_t>(nul - chunk) : n);
        if (text.size() >= GameCommandBufferBytes) {
            text.clear();
            return TFileRead::TooLarge;
        }
        if (nul)
            break;
    }
    return TFileRead::Text;
}

class TChainRun {
  public:
    TChainRun(const std::vector<std::string>& folders,
              const std::map<std::string, std::string>& contents)
        : folders_(folders), contents_(contents) {
        result_.name = GameDefaultName;
    }

    TGameName Run() {
        // The game runs each start-up file and then its command buffer; what a wait leaves there
        // waits in it, behind the next file's text, for the next round.
        TCommandBuffer buffer(work_);
        int round = 0;
        for (const char* file : {"default.cfg", "q3config.cfg", "autoexec.cfg"}) {
            Exec(buffer, file);
            RunBuffer(buffer, round++);
            if (Ended())
                break;
        }
        // Then each frame runs it once more, until nothing is left.
        while (!Ended() && !buffer.Empty()) {
            if (wait_ > 1) {
                frames_ += wait_ - 1;
                wait_ = 1;
            }
            ++frames_;
            RunBuffer(buffer, round);
        }
        for (const auto& step : order_)
            result_.steps.push_back(step);
        result_.work = work_;
        for (auto& [path, read] : cache_)
            if (read.first == TFileRead::Text)
                result_.texts.emplace(path, std::move(read.second));
        return result_;
    }

  private:
    struct TSetting {
        std::string value;
        std::string first; // what reset gives back
        bool operator==(const TSetting& o) const { return value == o.value && first == o.first; }
    };
    using TSettings = std::unordered_map<std::string, TSetting>;

    // A state of the run kept to find the run going round: when a later state holds the same
    // settings and the same bytes on top of the buffer, with more below them than were ever
    // looked at since, the run from one to the other repeats as long as the buffer has room.
    struct TMark {
        bool valid = false;
        std::size_t limit = 1; // checks after which a newer state is kept instead
        std::size_t checks = 0;
        std::size_t size = 0;            // of the buffer
        std::string top;                 // its last MarkBytes bytes, or all
        std::vector<TSegment> topPieces; // their runs
        TSettings settings;
        std::size_t settingsSum = 0;
        int round = 0;
        long long frames = 0;
        std::string name;
        bool nameMoved = false; // a name other than name was given since
    };

    bool Ended() const { return !result_.known || settled_; }

    void GiveUp(const std::string& why) {
        if (result_.known) {
            result_.known = false;
            result_.reason = why;
        }
    }

    // One run of the command buffer (Cbuf_Execute): up to a wait, or until it is empty.
    void RunBuffer(TCommandBuffer& buffer, int round) {
        if (wait_ > 0) {
            --wait_;
            return;
        }
        // The console's comment state lasts for one run.
        TBasicCommandSplitter<TByteSource> split(buffer);
        std::string text;
        std::string tail;
        while (!Ended()) {
            // A run of line ends goes at once, where the console is between commands.
            if (!split.Cut() && !split.InComment())
                buffer.SkipLineEnds();
            const TOrigin at = buffer.Next();
            if (!split.Next(text, tail))
                break;
            const std::size_t inserted = inserts_;
            work_ += 4;
            Execute(buffer, text, at);
            if (work_ > MaxChainWork)
                GiveUp("its start-up files run longer than Marlix follows them");
            else if (inserts_ != inserted && !split.Cut() && !split.InComment())
                CheckRound(buffer, round);
            if (wait_ > 0) {
                --wait_;
                break;
            }
        }
    }

    // After text went into the buffer: whether the run since the mark repeats, and if so, what
    // it comes to.
    void CheckRound(TCommandBuffer& buffer, int round) {
        TMark& mark = mark_;
        const bool sameRound = mark.round == round || (mark.round >= 2 && round >= 2);
        if (!mark.valid || mark.checks == mark.limit || !sameRound) {
            SetMark(buffer, round, mark.valid && sameRound ? mark.limit * 2 : 1);
            return;
        }
        ++mark.checks;
        const TBufferImage& now = buffer.Image();
        const std::size_t low = buffer.Low();
        const std::size_t was = mark.size;
        const std::size_t is = now.reversed.size();
        if (settingsSum_ != mark.settingsSum || is < was || low > was ||
            was - low > mark.top.size())
            return;
        const std::size_t top = was - low;
        const std::size_t skip = mark.top.size() - top;
        work_ += top;
        if (now.reversed.compare(is - top, top, mark.top, skip, top) != 0 ||
            now.Pieces(is - top, is) != TopPieces(mark, top) || settings_ != mark.settings)
            return;
        const std::size_t grown = is - was;
        const long long roundFrames = frames_ - mark.frames;
        if (grown == 0) {
            // The same state again: the run goes round for ever, and what waits below never runs.
            if (roundFrames == 0)
                GiveUp("its start-up files run each other over and over, further than Marlix "
                       "follows them");
            else if (mark.nameMoved)
                GiveUp("its start-up files change the name again and again while the game runs");
            else
                settled_ = true;
            return;
        }
        // Each round leaves grown bytes more below the top; the rounds that still find room for
        // everything they put in run alike, so they are put in at once.
        const std::size_t peak = buffer.Peak();
        const std::size_t rounds =
            peak <= GameCommandBufferBytes ? (GameCommandBufferBytes - peak) / grown : 0;
        buffer.Repeat(low, low + grown, rounds);
        frames_ += roundFrames * static_cast<long long>(rounds);
        if (mark.nameMoved && roundFrames > 0 && frames_ > MaxStartupFrames)
            LateName();
        mark.valid = false;
    }

    // The runs of the top bytes of the buffer at the mark.
    static std::vector<TSegment> TopPieces(const TMark& mark, std::size_t top) {
        TBufferImage image{mark.top, mark.topPieces};
        return image.Pieces(mark.top.size() - top, mark.top.size());
    }

    void SetMark(TCommandBuffer& buffer, int round, std::size_t limit) {
        TMark& mark = mark_;
        mark.valid = true;
        mark.limit = limit;
        mark.checks = 0;
        const TBufferImage& image = buffer.Image();
        mark.size = image.reversed.size();
        const std::size_t from = mark.size - std::min(mark.size, MarkBytes);
        mark.top = image.reversed.substr(from);
        mark.topPieces = image.Pieces(from, mark.size);
        mark.settings = settings_;
        mark.settingsSum = settingsSum_;
        mark.round = round;
        mark.frames = frames_;
        mark.name = result_.name;
        mark.nameMoved = false;
        buffer.Watch();
        work_ += mark.top.size() + 4 * mark.topPieces.size() + 32 * mark.settings.size();
    }

    // exec FILE: the text of the first folder's file of that name goes in front of the buffer.
    void Exec(TCommandBuffer& buffer, std::string name) {
        name = name.substr(0, MaxQPath - 1);
        const std::size_t dot = name.rfind('.');
        const std::size_t slash = name.rfind('/');
        if (dot == std::string::npos || (slash != std::string::npos && slash > dot))
            name = (name + ".cfg").substr(0, MaxQPath - 1);
        while (!name.empty() && (name[0] == '/' || name[0] == '\\'))
            name.erase(0, 1);
        if (name.find("..") != std::string::npos || name.find("::") != std::string::npos)
            return; // the game refuses to leave its folders
        for (char& c : name)
            if (c == '\\')
                c = '/';
        for (const std::string& folder : folders_) {
            const std::string path = folder + "/" + name;
            std::string text;
            TFileRead read = TFileRead::Text;
            if (const auto given = contents_.find(path); given != contents_.end()) {
                text = given->second.substr(0, given->second.find('\0'));
                if (text.size() >= GameCommandBufferBytes)
                    read = TFileRead::TooLarge;
            } else if (const auto cached = cache_.find(path); cached != cache_.end()) {
                std::tie(read, text) = cached->second;
            } else {
                read = ReadChainFile(path, text, work_);
                work_ += path.size();
                if (cachedBytes_ + text.size() + path.size() <= MaxCachedBytes) {
                    cachedBytes_ += text.size() + path.size();
                    cache_.emplace(path, std::make_pair(read, text));
                }
            }
            if (read == TFileRead::Missing)
                continue;
            if (read == TFileRead::Unreadable) {
                GiveUp(path + " cannot be read");
                return;
            }
            if (read == TFileRead::TooLarge)
                return; // "Cbuf_InsertText overflowed"
            TOrigin origin;
            origin.file = FileIndex(path);
            if (buffer.Insert(text, origin))
                ++inserts_;
            return;
        }
    }

    int FileIndex(const std::string& path) {
        const auto found = fileIndex_.find(path);
        if (found != fileIndex_.end())
            return found->second;
        result_.files.push_back(path);
        return fileIndex_[path] = int(result_.files.size() - 1);
    }

    void Execute(TCommandBuffer& buffer, const std::string& text, const TOrigin& at) {
        const std::vector<TToken> args = Tokenize(text);
        if (args.empty())
            return;
        work_ += CommandWork;
        const std::string command = AsciiLowered(args[0].text);
        const std::string target = args.size() > 1 ? AsciiLowered(args[1].text) : std::string();
        if (command == "seta" || command == "set" || command == "sets" || command == "setu") {
            if (args.size() > 2)
                Set(target, ArgsFrom(args, 2), at);
        } else if (command == "reset") {
            if (args.size() == 2)
                Reset(target, at);
        } else if (command == "unset") {
            if (args.size() == 2)
                Unset(target, at);
        } else if (command == "cvar_restart") {
            Restart(at);
        } else if (command == "exec" || command == "execq") {
            if (args.size() == 2)
                Exec(buffer, args[1].text);
        } else if (command == "vstr") {
            if (args.size() == 2) {
                const auto setting = settings_.find(target);
                TOrigin origin = at;
                origin.via = args[1].text;
                // The game inserts the text with a line end of its own, and one more.
                if (buffer.Insert(setting == settings_.end() ? "\n" : setting->second.value + "\n",
                                  origin))
                    ++inserts_;
            }
        } else if (command == "toggle") {
            Toggle(args, at);
        } else if (command == "wait") {
            // The rest of the buffer runs in a later round: wait N waits N rounds, a count below
            // zero one, a count of 0 none.
            wait_ = args.size() == 2 ? GameAtoi(args[1].text) : 1;
            if (wait_ < 0)
                wait_ = 1;
        } else if (const auto setting = settings_.find(command); setting != settings_.end()) {
            // A setting's own name as a command sets it, once it exists.
            if (args.size() > 1)
                Set(command, ArgsFrom(args, 1), at);
        }
    }

    // Equal settings give equal sums; what reset gives back is left to the full comparison.
    static std::size_t SettingSum(const std::string& key, const TSetting& s) {
        const std::hash<std::string> hash;
        return hash(key) * 31 + hash(s.value);
    }

    void Set(const std::string& key, const std::string& value, const TOrigin& at,
             TNameStepKind kind = TNameStepKind::Value) {
        auto setting = settings_.find(key);
        if (setting == settings_.end()) {
            if (settings_.size() == MaxSettings) {
                GiveUp("its start-up files create more settings than Marlix follows");
                return;
            }
            setting = settings_.emplace(key, TSetting{value, value}).first;
            settingsSum_ += SettingSum(key, setting->second);
        }
        settingsSum_ -= SettingSum(key, setting->second);
        setting->second.value = value;
        settingsSum_ += SettingSum(key, setting->second);
        if (key == "name")
            NameStep(at.via.empty() ? kind : TNameStepKind::Vstr, at, true, value);
    }

    // toggle X: 1 when X reads as 0, else 0; toggle X a b c: the value after X's in the list,
    // the first when X holds none of them or the last.
    void Toggle(const std::vector<TToken>& args, const TOrigin& at) {
        if (args.size() < 2 || args.size() == 3)
            return;
        const std::string key = AsciiLowered(args[1].text);
        const auto setting = settings_.find(key);
        const std::string now = setting == settings_.end() ? std::string() : setting->second.value;
        std::string next = args.size() == 2 ? (numbers_.Atof(now) == 0 ? "1" : "0") : args[2].text;
        for (std::size_t i = 2; args.size() > 2 && i + 1 < args.size(); ++i)
            if (now == args[i].text) {
                next = args[i + 1].text;
                break;
            }
        Set(key, next, at, TNameStepKind::Toggle);
    }

    void Reset(const std::string& key, const TOrigin& at) {
        const auto setting = settings_.find(key);
        if (setting == settings_.end())
            return;
        settingsSum_ -= SettingSum(key, setting->second);
        setting->second.value = setting->second.first;
        settingsSum_ += SettingSum(key, setting->second);
        if (key == "name")
            NameStep(TNameStepKind::Reset, at, true, setting->second.value);
    }

    void Unset(const std::string& key, const TOrigin& at) {
        const auto setting = settings_.find(key);
        if (setting == settings_.end())
            return;
        settingsSum_ -= SettingSum(key, setting->second);
        settings_.erase(setting);
        if (key == "name")
            NameStep(TNameStepKind::Unset, at, false, GameDefaultName);
    }

    void Restart(const TOrigin& at) {
        // Every setting a config created goes; the game's own come back to their defaults.
        const bool hadName = settings_.count("name") != 0;
        settings_.clear();
        settingsSum_ = 0;
        if (hadName)
            NameStep(TNameStepKind::Restart, at, false, GameDefaultName);
    }

    void LateName() {
        GiveUp("a wait command holds a name command back until the game has been running a "
               "while");
    }

    void NameStep(TNameStepKind kind, const TOrigin& at, bool set, const std::string& name) {
        if (frames_ > MaxStartupFrames && (name != result_.name || set != result_.fromStep))
            LateName();
        if (mark_.valid)
            mark_.nameMoved = mark_.nameMoved || name != mark_.name;
        TNameStep step;
        step.kind = kind;
        step.file = at.file >= 0 ? result_.files[std::size_t(at.file)] : std::string();
        step.line = at.line;
        step.via = at.via;
        step.nameSet = set;
        step.name = name;
        result_.name = name;
        result_.fromStep = set;
        result_.from = step;
        const std::string key = step.file + '\n' + std::to_string(step.line);
        if (const auto old = orderIndex_.find(key); old != orderIndex_.end())
            order_.erase(old->second);
        order_.push_back(step);
        orderIndex_[key] = std::prev(order_.end());
    }

    const std::vector<std::string>& folders_;
    const std::map<std::string, std::string>& contents_;
    TGameName result_;
    TSettings settings_;
    std::size_t settingsSum_ = 0; // of every setting, whatever their order
    std::unordered_map<std::string, int> fileIndex_;
    std::unordered_map<std::string, std::pair<TFileRead, std::string>> cache_;
    std::size_t cachedBytes_ = 0;
    std::list<TNameStep> order_;
    std::unordered_map<std::string, std::list<TNameStep>::iterator> orderIndex_;
    TCNumbers numbers_; // the game's process reads numbers in the C locale
    std::size_t work_ = 0;
    std::size_t inserts_ = 0;
    int wait_ = 0;         // rounds the buffer still waits
    long long frames_ = 0; // rounds run after the start-up files
    bool settled_ = false; // the run goes round for ever without changing the name
    TMark mark_;
};

// The game's order of pak names (FS_PathCmp): letters compared as capitals, "\" and ":" as "/",
// bytes as the signed chars they are.
bool PakNameBefore(const std::string& a, const std::string& b) {
    const auto key = [](char c) {
        int k = static_cast<signed char>(c);
        if (k >= 'a' && k <= 'z')
            k -= 'a' - 'A';
        if (k == '\\' || k == ':')
            k = '/';
        return k;
    };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return key(x) < key(y); });
}

// A game folder and the folders in it the game reads like paks ("*.pk3dir", the extension in
// any case), searched first to last: the folder itself, then those by name from last to first.
void AddGameFolder(const std::string& folder, std::vector<std::string>& folders) {
    folders.push_back(folder);
    std::vector<std::string> names;
    if (ListFolder(folder, names) != 0)
        return;
    const std::string ext = ".pk3dir";
    std::vector<std::string> pakDirs;
    for (const std::string& name : names)
        if (name.size() >= ext.size() &&
            AsciiLowered(name.substr(name.size() - ext.size())) == ext &&
            IsFolder(folder + "/" + name))
            pakDirs.push_back(name);
    std::sort(pakDirs.begin(), pakDirs.end(), PakNameBefore);
    for (auto it = pakDirs.rbegin(); it != pakDirs.rend(); ++it)
        folders.push_back(folder + "/" + *it);
}

} // namespace

std::vector<std::string> ChainFolders(const std::string& gameDir, const std::string& mod) {
    std::string base = gameDir;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    std::vector<std::string> folders;
    AddGameFolder(base + "/" + mod, folders);
    if (mod != "baseoa")
        AddGameFolder(base + "/baseoa", folders);
    return folders;
}

TGameName ReadGameName(const std::vector<std::string>& folders,
                       const std::map<std::string, std::string>& contents) {
    return TChainRun(folders, contents).Run();
}

std::string DescribeStep(const TNameStep& step, const std::string& gameDir) {
    const std::string where = RelativeToGame(step.file, gameDir) + ", line " + std::to_string(step.line);
    return step.via.empty() ? where : "the text of " + step.via + " run by vstr in " + where;
}

std::string RelativeToGame(const std::string& path, const std::string& gameDir) {
    if (gameDir.empty())
        return path;
    const std::string prefix = IncludeTrailingSeparator(gameDir);
    return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}
