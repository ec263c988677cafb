#include "gamecfg/GameChain.hpp"

#include "gamecfg/ConsoleText.hpp"
#include "platform/AsciiCase.hpp"
#include "platform/AsciiCase.hpp"
#include "platform/FileOps.hpp"
#include "platform/FileRead.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <list>
#include <sys/stat.h>
#include <tuple>
#include <unordered_map>

const char* const GameDefaultName = "UnnamedPlayer";

namespace {

// Past this many bytes run, a chain is taken to go on without end. A file that runs itself
// leaves one byte more in the buffer each round, so the game stops a small one after about
// GameCommandBufferBytes rounds, well within this bound; one that ends without a line end leaves
// nothing more, and the game never finishes starting.
constexpr std::size_t MaxBytesRun = 16u << 20;
// File texts kept for the next exec of the same file, up to this many bytes in all: a file that
// runs itself is read once, while memory stays bounded however many files a chain runs.
constexpr std::size_t MaxCachedBytes = 8u << 20;
// Settings the chain may create before Marlix stops following it; each holds at most one
// command's worth of text, so this bounds their memory.
constexpr std::size_t MaxSettings = 8192;
// The game keeps 63 bytes of a file name given to exec, before ".cfg" is added.
constexpr std::size_t MaxQPath = 64;

// The arguments from index from on, joined by one blank, as the console hands them to a command.
std::string ArgsFrom(const std::vector<TToken>& tokens, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < tokens.size(); ++i)
        out += (i > from ? " " : "") + tokens[i].text;
    return out;
}

// What reading one file of the chain gave.
enum class TFileRead { Missing, Text, Unreadable };

// The file's text as the game inserts it: up to its first NUL. A file too large for the command
// buffer is read only far enough to know that.
TFileRead ReadChainFile(const std::string& path, std::string& text) {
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
        const std::string got(chunk, n);
        const std::size_t nul = got.find('\0');
        text += got.substr(0, nul);
        if (nul != std::string::npos || text.size() >= GameCommandBufferBytes)
            break;
    }
    return TFileRead::Text;
}

// The game's command buffer, kept reversed so that text goes in at the front and commands come
// off it in time proportional to their length. Each run of bytes remembers where it came from.
class TCommandBuffer : public TByteSource {
  public:
    struct TOrigin {
        int file = -1;        // index into the chain's file list
        std::size_t line = 1; // of the next byte, for a file's own text
        std::string via;      // non-empty: a setting's text, run by the vstr at file, line
    };

    int PeekByte() override {
        return reversed_.empty() ? -1 : static_cast<unsigned char>(reversed_.back());
    }
    int GetByte() override {
        if (reversed_.empty())
            return -1;
        const char c = reversed_.back();
        reversed_.pop_back();
        ++run_;
        TSegment& top = segments_.back();
        if (c == '\n' && top.origin.via.empty())
            ++top.origin.line;
        if (--top.left == 0)
            segments_.pop_back();
        return static_cast<unsigned char>(c);
    }

    long PeekAhead(unsigned long long skip, char* out, std::size_t size) override {
        if (skip >= reversed_.size())
            return 0;
        const std::size_t n = std::min<std::size_t>(size, reversed_.size() - skip);
        const std::size_t first = reversed_.size() - 1 - static_cast<std::size_t>(skip);
        for (std::size_t i = 0; i < n; ++i)
            out[i] = reversed_[first - i];
        return static_cast<long>(n);
    }

    // False, inserting nothing, where the game's buffer would overflow.
    bool Insert(const std::string& text, const TOrigin& origin) {
        if (text.size() + 1 + reversed_.size() > GameCommandBufferBytes)
            return false;
        reversed_.push_back('\n');
        reversed_.append(text.rbegin(), text.rend());
        segments_.push_back({text.size() + 1, origin});
        return true;
    }

    // Where the next byte comes from.
    TOrigin Next() const { return segments_.empty() ? TOrigin() : segments_.back().origin; }
    std::size_t BytesRun() const { return run_; }

  private:
    struct TSegment {
        std::size_t left;
        TOrigin origin;
    };
    std::string reversed_;
    std::vector<TSegment> segments_;
    std::size_t run_ = 0;
};

class TChainRun {
  public:
    TChainRun(const std::vector<std::string>& folders,
              const std::map<std::string, std::string>& contents)
        : folders_(folders), contents_(contents) {
        result_.name = GameDefaultName;
    }

    TGameName Run() {
        for (const char* file : {"default.cfg", "q3config.cfg", "autoexec.cfg"}) {
            // Each file runs on its own: the buffer is empty when the game starts the next.
            TCommandBuffer buffer;
            TBasicCommandSplitter<TByteSource> split(buffer);
            Exec(buffer, file, {});
            std::string text;
            std::string tail;
            for (;;) {
                const TCommandBuffer::TOrigin at = buffer.Next();
                if (!split.Next(text, tail) || !result_.known)
                    break;
                Execute(buffer, text, at);
                if (buffer.BytesRun() > MaxBytesRun)
                    GiveUp("its start-up files run each other over and over, further than Marlix "
                           "follows them");
            }
            if (!result_.known)
                break;
        }
        for (const auto& step : order_)
            result_.steps.push_back(step);
        return result_;
    }

  private:
    struct TSetting {
        std::string value;
        std::string first; // what reset gives back
    };

    void GiveUp(const std::string& why) {
        if (result_.known) {
            result_.known = false;
            result_.reason = why;
        }
    }

    // exec FILE: the text of the first folder's file of that name goes in front of the buffer.
    void Exec(TCommandBuffer& buffer, std::string name, const TCommandBuffer::TOrigin&) {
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
            if (const auto given = contents_.find(path); given != contents_.end())
                text = given->second.substr(0, given->second.find('\0'));
            else if (const auto cached = cache_.find(path); cached != cache_.end())
                std::tie(read, text) = cached->second;
            else {
                read = ReadChainFile(path, text);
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
            TCommandBuffer::TOrigin origin;
            origin.file = FileIndex(path);
            buffer.Insert(text, origin);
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

    void Execute(TCommandBuffer& buffer, const std::string& text,
                 const TCommandBuffer::TOrigin& at) {
        const std::vector<TToken> args = Tokenize(text);
        if (args.empty())
            return;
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
                Exec(buffer, args[1].text, at);
        } else if (command == "vstr") {
            if (args.size() == 2) {
                const auto setting = settings_.find(target);
                TCommandBuffer::TOrigin origin = at;
                origin.via = args[1].text;
                // The game inserts the text with a line end of its own, and one more.
                buffer.Insert(setting == settings_.end() ? "\n" : setting->second.value + "\n",
                              origin);
            }
        } else if (command == "toggle") {
            Toggle(args, at);
        } else if (command == "wait") {
            waited_ = true;
        } else if (const auto setting = settings_.find(command); setting != settings_.end()) {
            // A setting's own name as a command sets it, once it exists.
            if (args.size() > 1)
                Set(command, ArgsFrom(args, 1), at);
        }
    }

    void Set(const std::string& key, const std::string& value, const TCommandBuffer::TOrigin& at,
             TNameStepKind kind = TNameStepKind::Value) {
        auto setting = settings_.find(key);
        if (setting == settings_.end()) {
            if (settings_.size() == MaxSettings) {
                GiveUp("its start-up files create more settings than Marlix follows");
                return;
            }
            setting = settings_.emplace(key, TSetting{value, value}).first;
        }
        setting->second.value = value;
        if (key == "name")
            NameStep(at.via.empty() ? kind : TNameStepKind::Vstr, at, true, value);
    }

    // toggle X: 1 when X reads as 0, else 0; toggle X a b c: the value after X's in the list,
    // the first when X holds none of them or the last.
    void Toggle(const std::vector<TToken>& args, const TCommandBuffer::TOrigin& at) {
        if (args.size() < 2 || args.size() == 3)
            return;
        const std::string key = AsciiLowered(args[1].text);
        const auto setting = settings_.find(key);
        const std::string now = setting == settings_.end() ? std::string() : setting->second.value;
        std::string next =
            args.size() == 2 ? (std::atof(now.c_str()) == 0 ? "1" : "0") : args[2].text;
        for (std::size_t i = 2; args.size() > 2 && i + 1 < args.size(); ++i)
            if (now == args[i].text) {
                next = args[i + 1].text;
                break;
            }
        Set(key, next, at, TNameStepKind::Toggle);
    }

    void Reset(const std::string& key, const TCommandBuffer::TOrigin& at) {
        const auto setting = settings_.find(key);
        if (setting == settings_.end())
            return;
        setting->second.value = setting->second.first;
        if (key == "name")
            NameStep(TNameStepKind::Reset, at, true, setting->second.value);
    }

    void Unset(const std::string& key, const TCommandBuffer::TOrigin& at) {
        if (settings_.erase(key) && key == "name")
            NameStep(TNameStepKind::Unset, at, false, GameDefaultName);
    }

    void Restart(const TCommandBuffer::TOrigin& at) {
        // Every setting a config created goes; the game's own come back to their defaults.
        const bool hadName = settings_.count("name") != 0;
        settings_.clear();
        if (hadName)
            NameStep(TNameStepKind::Restart, at, false, GameDefaultName);
    }

    void NameStep(TNameStepKind kind, const TCommandBuffer::TOrigin& at, bool set,
                  const std::string& name) {
        if (waited_)
            GiveUp("a wait command runs the rest of its start-up files later, in an order "
                   "Marlix does not follow");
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
    std::unordered_map<std::string, TSetting> settings_;
    std::unordered_map<std::string, int> fileIndex_;
    std::unordered_map<std::string, std::pair<TFileRead, std::string>> cache_;
    std::size_t cachedBytes_ = 0;
    std::list<TNameStep> order_;
    std::unordered_map<std::string, std::list<TNameStep>::iterator> orderIndex_;
    bool waited_ = false;
};

std::string Relative(const std::string& path, const std::string& gameDir) {
    std::string base = gameDir;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    if (!base.empty() && path.rfind(base + "/", 0) == 0)
        return path.substr(base.size() + 1);
    return path;
}

} // namespace

std::vector<std::string> ChainFolders(const std::string& gameDir, const std::string& mod) {
    std::string base = gameDir;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    std::vector<std::string> folders{base + "/" + mod};
    if (mod != "baseoa")
        folders.push_back(base + "/baseoa");
    return folders;
}

TGameName ReadGameName(const std::vector<std::string>& folders,
                       const std::map<std::string, std::string>& contents) {
    return TChainRun(folders, contents).Run();
}

std::string DescribeStep(const TNameStep& step, const std::string& gameDir) {
    const std::string where = Relative(step.file, gameDir) + ", line " + std::to_string(step.line);
    return step.via.empty() ? where : "the text of " + step.via + " run by vstr in " + where;
}
