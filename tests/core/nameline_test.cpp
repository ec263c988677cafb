// The name line: recognising, reading and writing it, and reading the name at start-up.
// Needs a temporary folder.
#include "common/uCommon.hpp"
#include "gamecfg/NameLine.hpp"
#include "tests/support/MessageRecorder.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(NameLine, RecognisesExactBytesAnywhere) {
    const struct {
        const char* line;
        bool isName;
    } cases[] = {
        {"seta name \"x\"", true},
        {"seta name_extra 1", true},
        {"seta names 0", true},
        {"// seta name is set below", true},
        {"  seta name \"x\"", true},
        {"seta  name \"x\"", false},
        {"SETA NAME \"x\"", false},
        {"seta nam", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(IsNameLine(c.line), c.isName);
    }
}

TEST(NameLine, ReadingRuleCutsElevenBytesAndTheLast) {
    const struct {
        const char* line;
        const char* name;
    } cases[] = {
        {"seta name \"^1Play^7er\"", "^1Play^7er"},
        {"seta name \"\"", ""},
        {"seta name", ""},
        {"seta name \"x", ""}, // 12 bytes
        {"seta name \"xy", "x"},
        {"seta name_extra \"foo\"", "xtra \"foo"},
        {"  seta name \"x\"", " \"x"},
        {"seta name \"x\" ", "x\""},
        {"seta name \"a\"b\"", "a\"b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(NameFromLine(c.line), c.name);
    }
}

TEST(NameLine, WritingAndReadingRulesRoundTrip) {
    for (const std::string name : {"", "player", "^1Red^7", "a\"b", "\"", "x\xff\x80y", "  "}) {
        SCOPED_TRACE(name);
        const std::string line = MakeNameLine(name);
        EXPECT_EQ(line, "seta name \"" + name + "\"");
        EXPECT_TRUE(IsNameLine(line));
        EXPECT_EQ(NameFromLine(line), name);
    }
}

class ReadNameFromConfigTest : public ::testing::Test {
  protected:
    void SetUp() override { PlayerName = "unchanged"; }
    void TearDown() override { OAConfigFile.clear(); }
    std::string ReadFrom(const std::string& content) {
        OAConfigFile = dir.Write("q3config.cfg", content);
        ReadNameFromConfig();
        return PlayerName;
    }
    TTempDir dir;
    TMessageRecorder boxes;
};

TEST_F(ReadNameFromConfigTest, TakesTheFirstNameLineWhateverTheLineEnds) {
    const struct {
        std::string content;
        std::string name;
    } cases[] = {
        {"seta sensitivity \"5\"\nseta name \"^1Play^7er\"\nseta rate \"25000\"\n", "^1Play^7er"},
        {"seta sensitivity \"5\"\r\nseta name \"^1Play^7er\"\r\n", "^1Play^7er"},
        {"seta sensitivity \"5\"\rseta name \"^1Play^7er\"\r", "^1Play^7er"},
        {"seta name \"first\"\nseta name \"second\"\n", "first"},
        {"seta name_extra \"foo\"\nseta name \"x\"\n", "xtra \"foo"},
        {"seta name \"\"", ""},
        {"seta name \"last line without end\"", "last line without end"},
        {std::string("seta name \"a\0b\"\n", 16), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(ReadFrom(c.content), c.name);
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ReadNameFromConfigTest, NameAfterAHugeLine) {
    const std::string big(10 * 1024 * 1024, 'x');
    EXPECT_EQ(ReadFrom("// " + big + "\nseta name \"after\"\n"), "after");
}

TEST_F(ReadNameFromConfigTest, GenuineGameFile) {
    OAConfigFile = MARLIX_SOURCE_DIR "/tests/fixtures/q3config.cfg";
    ReadNameFromConfig();
    EXPECT_EQ(PlayerName, "UnnamedPlayer");
}

TEST_F(ReadNameFromConfigTest, SilentAndUnchangedWhenThereIsNoName) {
    EXPECT_EQ(ReadFrom(""), "unchanged");
    EXPECT_EQ(ReadFrom("seta rate \"25000\"\nbind x \"+attack\"\n"), "unchanged");
    for (const std::string& path : {dir / "missing.cfg", dir.Path(), std::string()}) {
        SCOPED_TRACE(path);
        OAConfigFile = path;
        ReadNameFromConfig();
        EXPECT_EQ(PlayerName, "unchanged");
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

} // namespace
