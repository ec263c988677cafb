// The name the game holds after its start-up files. Needs a temp folder (and makes a locale in
// one with localedef where tr_TR.UTF-8 is not installed). The cases of
// tests/fixtures/chain/ were each run once through OpenArena 0.8.8 (tools/check-chain-with-game):
// every expect file holds the name the real game loaded and the line that set it.
#include "gamecfg/GameChain.hpp"
#include "support/TempDir.hpp"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <locale.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string FixtureDir = std::string(MARLIX_SOURCE_DIR) + "/tests/fixtures/chain";

struct TExpect {
    std::string mod = "baseoa";
    std::string name;
    std::string from; // "<file relative to the game folder> <line>", "default" or "unknown"
};

TExpect ReadExpect(const std::string& path) {
    TExpect expect;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const std::size_t blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (key == "mod")
            expect.mod = value;
        else if (key == "name")
            expect.name = value;
        else if (key == "from")
            expect.from = value;
    }
    return expect;
}

std::string FromOf(const TGameName& got, const std::string& gameDir) {
    if (!got.known)
        return "unknown";
    if (!got.fromStep)
        return "default";
    return got.from.file.substr(gameDir.size() + 1) + " " + std::to_string(got.from.line);
}

void ExpectEverySetupAsTheGame() {
    std::size_t cases = 0;
    for (const auto& entry : fs::directory_iterator(FixtureDir)) {
        SCOPED_TRACE(entry.path().filename().string());
        const TExpect expect = ReadExpect((entry.path() / "expect").string());
        TTempDir home;
        const std::string gameDir = home / ".openarena";
        fs::create_directories(gameDir);
        fs::copy(entry.path() / "home", gameDir, fs::copy_options::recursive);
        const TGameName got = ReadGameName(ChainFolders(gameDir, expect.mod));
        EXPECT_EQ(FromOf(got, gameDir), expect.from);
        if (got.known)
            EXPECT_EQ(got.name, expect.name);
        else
            EXPECT_FALSE(got.reason.empty());
        ++cases;
    }
    EXPECT_GT(cases, 0u) << "no cases under " << FixtureDir;
}

TEST(GameChain, EverySetupGivesTheNameTheRealGameLoaded) {
    ExpectEverySetupAsTheGame();
}

// The game reads numbers in the C locale, whatever locale Marlix runs in: toggle name gives
// "0" for 0.5 and "1" for 0,5 under a locale with a decimal comma too. The locale is made from
// the system's sources into a temp folder when it is not installed.
TEST(GameChain, NumbersReadAsTheGameInACommaLocale) {
    TTempDir locales;
    const char* const name = "tr_TR.UTF-8";
    const char* const oldPath = std::getenv("LOCPATH");
    const std::string restorePath = oldPath ? oldPath : "";
    if (!::newlocale(LC_ALL_MASK, name, locale_t(0))) {
        const std::string make =
            "localedef -i tr_TR -f UTF-8 " + (locales / name) + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0 && !fs::exists(locales / name))
            GTEST_SKIP() << "no " << name << " locale, and localedef could not make one";
        ::setenv("LOCPATH", locales.Path().c_str(), 1);
    }
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, name), nullptr);
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ExpectEverySetupAsTheGame();
    std::setlocale(LC_ALL, before.c_str());
    if (oldPath)
        ::setenv("LOCPATH", restorePath.c_str(), 1);
    else
        ::unsetenv("LOCPATH");
}

// The game runs as the same user, so a file this process may not open it may not either: the
// game says "couldn't exec" and goes on. Run as an unprivileged user where the test runs as root
// (who may open any file).
TEST(GameChain, AFileThatMayNotBeOpenedIsMissing) {
    TTempDir dir;
    dir.Write("baseoa/q3config.cfg", "seta name \"SetaName\"\nexec hidden.cfg\n");
    const std::string hidden = dir.Write("baseoa/hidden.cfg", "seta name \"Hidden\"\n");
    dir.Write("baseoa/autoexec.cfg", "exec locked/other.cfg\n");
    dir.Write("baseoa/locked/other.cfg", "seta name \"InLocked\"\n");
    fs::permissions(hidden, fs::perms::none);
    fs::permissions(dir / "baseoa/locked", fs::perms::none);
    for (const std::string& open : {dir.Path(), dir / "baseoa"})
        fs::permissions(open, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    const auto check = [&] {
        const TGameName got = ReadGameName(ChainFolders(dir.Path(), "baseoa"));
        return got.known && got.name == "SetaName";
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(check());
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(!dropped ? 2 : check() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "could not run as an unprivileged user";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The read of the base game under gameDir gives name (nullptr: unknown), within its work: past
// MaxChainWork at most by what the last command did (a file read and put into the buffer, the
// state kept to find a loop).
void ExpectReadGives(const std::string& gameDir, const char* name) {
    const TGameName got = ReadGameName(ChainFolders(gameDir, "baseoa"));
    EXPECT_EQ(got.known, name != nullptr) << got.reason;
    if (name && got.known) {
        EXPECT_EQ(got.name, name);
    }
    EXPECT_LE(got.work, MaxChainWork + 5 * GameCommandBufferBytes);
}

// What wait counts do, in rounds of the command buffer: the first three run after default.cfg,
// q3config.cfg and autoexec.cfg, the rest in the frames after start-up. The fixtures wait-* hold
// those the game was run with.
TEST(GameChain, WaitsHoldTheRestOfTheBufferBackAsTheGameDoes) {
    struct TCase {
        const char* what;
        std::string q3config, autoexec;
        const char* name; // nullptr: unknown
    } cases[] = {
        {"a name command in the frames after start-up", "seta name \"SetaName\"\n",
         "wait 900\nseta name \"Late\"\n", "Late"},
        {"one held back past them", "seta name \"SetaName\"\n", "wait 100000\nseta name \"Late\"\n",
         nullptr},
        {"the count cut to 32 bits as the console's atoi", "seta name \"SetaName\"\n",
         "wait 4294967297\nseta name \"Soon\"\n", "Soon"},
        {"a name loop that waits each round", "seta name \"SetaName\"\n",
         "seta n1 \"seta name Anim1; wait; vstr n2\"\nseta n2 \"seta name Anim2; wait; vstr n1\"\n"
         "vstr n1\n",
         nullptr},
        {"a loop that waits each round and leaves the name", "seta name \"SetaName\"\n",
         "seta name \"Idle\"\nseta l \"wait; seta name Idle; vstr l\"\nvstr l\n", "Idle"},
        {"a name command behind it, run once it has filled the buffer", "seta name \"SetaName\"\n",
         "seta name \"Idle\"\nseta l \"wait; seta name Idle; vstr l\"\nvstr l\nseta name "
         "\"Late\"\n",
         nullptr},
        {"a loop without a wait", "seta name \"SetaName\"\n",
         "seta l \"seta name Spin; vstr l\"\nvstr l\n", "Spin"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TTempDir dir;
        dir.Write("baseoa/q3config.cfg", c.q3config);
        dir.Write("baseoa/autoexec.cfg", c.autoexec);
        ExpectReadGives(dir.Path(), c.name);
    }
}

// The homes that make a read do the most: every read ends within its budget of work, with the
// name where the run goes round (the game then ends it when its buffer overflows) and unknown
// where it is longer than Marlix follows.
TEST(GameChain, EveryReadStaysWithinItsWork) {
    const auto number = [](int i) { return (i < 10 ? "0" : "") + std::to_string(i); };
    const auto repeat = [](const std::string& piece, std::size_t bytes) {
        std::string out;
        while (out.size() + piece.size() <= bytes)
            out += piece;
        return out;
    };
    struct TCase {
        const char* what;
        std::function<void(TTempDir&)> make;
        const char* name; // nullptr: unknown
    } cases[] = {
        {"autoexec.cfg runs itself",
         [](TTempDir& d) {
             d.Write("baseoa/autoexec.cfg", "seta name \"LoopName\"\nexec autoexec.cfg\n");
         },
         "LoopName"},
        {"autoexec.cfg runs itself without a line end",
         [](TTempDir& d) {
             d.Write("baseoa/autoexec.cfg", "seta name \"Hang\"\nexec autoexec.cfg");
         },
         nullptr},
        {"two files run each other",
         [](TTempDir& d) {
             d.Write("baseoa/autoexec.cfg", "exec a.cfg\n");
             d.Write("baseoa/a.cfg", "seta name \"PingName\"\nexec b.cfg\n");
             d.Write("baseoa/b.cfg", "exec a.cfg\n");
         },
         "PingName"},
        {"a vstr loop whose text grows by a command each round",
         [](TTempDir& d) {
             d.Write("baseoa/autoexec.cfg", "seta l \"vstr l; seta name Grown\"\nvstr l\n");
         },
         "Grown"},
        {"the issue's home: 70 files over 128 KiB, then a vstr loop over ten more",
         [&](TTempDir& d) {
             const std::string big = "seta name \"Big\"\n" + repeat("// padding\n", 130 * 1024);
             std::string autoexec;
             for (int i = 1; i <= 70; ++i) {
                 d.Write("baseoa/big" + number(i) + ".cfg", big);
                 autoexec += "exec big" + number(i) + ".cfg\n";
             }
             std::string loop;
             for (int i = 1; i <= 10; ++i) {
                 d.Write("baseoa/loop" + number(i) + ".cfg", big);
                 loop += "exec loop" + number(i) + ".cfg; ";
             }
             d.Write("baseoa/autoexec.cfg", autoexec + "seta l \"" + loop + "vstr l\"\nvstr l\n");
         },
         nullptr},
        {"70 files of 127 KiB of short commands, each running the next",
         [&](TTempDir& d) {
             for (int i = 1; i <= 70; ++i) {
                 const std::string next = i < 70 ? "exec f" + number(i + 1) + ".cfg\n" : "";
                 d.Write("baseoa/f" + number(i) + ".cfg",
                         repeat("set a b;", 127 * 1024 - next.size()) + next);
             }
             d.Write("baseoa/autoexec.cfg", "exec f01.cfg\n");
         },
         nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TTempDir dir;
        dir.Write("baseoa/q3config.cfg", "seta name \"SetaName\"\n");
        c.make(dir);
        ExpectReadGives(dir.Path(), c.name);
    }
}

// Files near the command buffer's size, made here rather than kept as fixtures. The game ran
// an autoexec.cfg of 131,071 bytes and refused one of 131,072 ("Cbuf_InsertText overflowed"),
// ran no q3config.cfg of 140 KB, and dropped an exec whose file did not fit beside the rest of
// the file that ran it.
TEST(GameChain, FilesThatDoNotFitTheCommandBufferDoNotRun) {
    const std::string tail = "seta name \"BigName\"\n";
    const auto padded = [&](std::size_t size) {
        return "//" + std::string(size - tail.size() - 3, 'x') + "\n" + tail;
    };
    struct TCase {
        const char* what;
        std::string q3config, autoexec, other;
        std::string name;
    } cases[] = {
        {"fits", "seta name \"SetaName\"\n", padded(GameCommandBufferBytes - 1), "", "BigName"},
        {"one byte over", "seta name \"SetaName\"\n", padded(GameCommandBufferBytes), "",
         "SetaName"},
        {"q3config.cfg too large", "seta name \"BigQ3\"\n//" + std::string(140000, 'y') + "\n", "",
         "", "UnnamedPlayer"},
        {"exec beside a large rest", "exec other.cfg\n//" + std::string(100000, 'z') + "\n", "",
         "seta name \"Nested\"\n//" + std::string(40000, 'w') + "\n", "UnnamedPlayer"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TTempDir dir;
        dir.Write("baseoa/q3config.cfg", c.q3config);
        if (!c.autoexec.empty())
            dir.Write("baseoa/autoexec.cfg", c.autoexec);
        if (!c.other.empty())
            dir.Write("baseoa/other.cfg", c.other);
        const TGameName got = ReadGameName(ChainFolders(dir.Path(), "baseoa"));
        EXPECT_TRUE(got.known);
        EXPECT_EQ(got.name, c.name);
    }
}

// A 100 MB autoexec.cfg is read only as far as the buffer reaches: no hang, no 100 MB in memory.
TEST(GameChain, AHugeAutoexecIsNotReadWhole) {
    TTempDir dir;
    dir.Write("baseoa/q3config.cfg", "seta name \"SetaName\"\n");
    {
        std::ofstream out(dir / "baseoa/autoexec.cfg", std::ios::binary);
        const std::string line = "seta name \"Huge\"\n" + std::string(1000, '/') + "\n";
        for (std::size_t written = 0; written < (100u << 20); written += line.size())
            out << line;
    }
    const TGameName got = ReadGameName(ChainFolders(dir.Path(), "baseoa"));
    EXPECT_TRUE(got.known);
    EXPECT_EQ(got.name, "SetaName");
}

TEST(GameChain, ContentsStandInForFiles) {
    TTempDir dir;
    const std::string q3 = dir.Write("baseoa/q3config.cfg", "seta name \"OnDisk\"\n");
    const TGameName got =
        ReadGameName(ChainFolders(dir.Path(), "baseoa"), {{q3, "seta name \"Planned\"\n"}});
    EXPECT_EQ(got.name, "Planned");
    EXPECT_EQ(got.from.file, q3);
}

TEST(GameChain, StepsAreOrderedByTheirLastRun) {
    TTempDir dir;
    const std::string q3 =
        dir.Write("baseoa/q3config.cfg", "seta name \"A\"\nseta n1 \"seta name B\"\nvstr n1\n");
    const std::string auto_ = dir.Write("baseoa/autoexec.cfg", "unset name\nseta name \"C\"\n");
    const TGameName got = ReadGameName(ChainFolders(dir.Path(), "baseoa"));
    ASSERT_EQ(got.steps.size(), 4u);
    EXPECT_EQ(got.steps[0].kind, TNameStepKind::Value);
    EXPECT_EQ(got.steps[1].kind, TNameStepKind::Vstr);
    EXPECT_EQ(got.steps[1].via, "n1");
    EXPECT_EQ(got.steps[1].line, 3u);
    EXPECT_EQ(got.steps[2].kind, TNameStepKind::Unset);
    EXPECT_EQ(got.steps[3].file, auto_);
    EXPECT_EQ(DescribeStep(got.steps[1], dir.Path()),
              "the text of n1 run by vstr in baseoa/q3config.cfg, line 3");
    EXPECT_EQ(DescribeStep(got.steps[3], dir.Path()), "baseoa/autoexec.cfg, line 2");
    EXPECT_EQ(got.files, (std::vector<std::string>{q3, auto_}));
}

} // namespace
