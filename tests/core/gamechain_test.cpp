// The name the game holds after its start-up files. Needs a temp folder. The cases of
// tests/fixtures/chain/ were each run once through OpenArena 0.8.8 (tools/check-chain-with-game):
// every expect file holds the name the real game loaded and the line that set it.
#include "gamecfg/GameChain.hpp"

#include "support/TempDir.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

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

TEST(GameChain, EverySetupGivesTheNameTheRealGameLoaded) {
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
    const std::string q3 = dir.Write("baseoa/q3config.cfg",
                                     "seta name \"A\"\nseta n1 \"seta name B\"\nvstr n1\n");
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
