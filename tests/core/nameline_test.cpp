// Name commands of a game config file: the name the game loads from a file, the file a save
// writes, and reading the name at start-up. Needs a temporary folder and mkfifo.
//
// The names in the "loads" column were read by OpenArena 0.8.8 itself from the same bytes (with
// /work/shared/realgame/game-loads-name.sh at the time the table was made); the test does not
// need the game.
#include "common/uCommon.hpp"
#include "gamecfg/ConsoleText.hpp"
#include "gamecfg/NameLine.hpp"
#include "model/Model.hpp"
#include "platform/TextFile.hpp"
#include "tests/support/GameConsole.hpp"
#include "tests/support/MessageRecorder.hpp"
#include "tests/support/TempDir.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sigc++/connection.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string NewName = "^1New";

struct TConfigCase {
    const char* what;
    std::string before;
    std::optional<std::string> loads; // none: the file sets no name
    std::string after;                // what a save of NewName writes
};

const std::string Nul(1, '\0');

const std::string LongComment = "//" + std::string(1022, 'x');

const TConfigCase ConfigCases[] = {
    {"the game's own line", "seta rate \"25000\"\nseta name \"UnnamedPlayer\"\nseta b \"2\"\n",
     "UnnamedPlayer", "seta rate \"25000\"\nseta name \"^1New\"\nseta b \"2\"\n"},
    {"a bind and a cycle that set the name when run",
     "seta name \"Real\"\nbind F2 \"seta name ^1Foo\"\nseta n1 \"seta name ^1A; vstr n2\"\n",
     "Real",
     "seta name \"^1New\"\nbind F2 \"seta name ^1Foo\"\nseta n1 \"seta name ^1A; vstr n2\"\n"},
    {"upper case", "SETA NAME \"Upper\"\n", "Upper", "SETA NAME \"^1New\"\n"},
    {"set, bare value", "set name x\n", "x", "set name \"^1New\"\n"},
    {"indented", "  seta name \"ind\"\n", "ind", "  seta name \"^1New\"\n"},
    {"tabs", "\tseta\tname\t\"tabbed\"\n", "tabbed", "\tseta\tname\t\"^1New\"\n"},
    {"bare words", "seta name Bob  Smith\n", "Bob Smith", "seta name \"^1New\"\n"},
    {"two quoted values", "seta name \"a\" \"b\"\n", "a b", "seta name \"^1New\"\n"},
    {"quoted then bare", "seta name \"a\"b\n", "a b", "seta name \"^1New\"\n"},
    {"bare then quoted", "seta name a\"b c\"\n", "a b c", "seta name \"^1New\"\n"},
    {"unterminated quote", "seta name \"unterm\n", "unterm", "seta name \"^1New\"\n"},
    {"trailing comment", "seta name \"x\" // c\n", "x", "seta name \"^1New\" // c\n"},
    {"trailing blank", "seta name \"x\" \n", "x", "seta name \"^1New\" \n"},
    {"a comment holding ; and a name command", "seta name \"x\" // c; seta name \"y\"\n", "x",
     "seta name \"^1New\" // c; seta name \"y\"\n"},
    {"; inside quotes", "seta name \"a;b\"\n", "a;b", "seta name \"^1New\"\n"},
    {"two name lines: the last wins", "seta name \"first\"\nseta name \"second\"\n", "second",
     "seta name \"^1New\"\nseta name \"^1New\"\n"},
    {"two commands on one line", "seta name \"a\";seta name \"b\"\n", "b",
     "seta name \"^1New\";seta name \"^1New\"\n"},
    {"after ; on a shared line", "seta rate 1; seta name \"shared\"\n", "shared",
     "seta rate 1; seta name \"^1New\"\n"},
    {"names and name_extra are other settings",
     "seta name \"ok\"\nseta names \"bad\"\nseta name_extra \"bad2\"\n", "ok",
     "seta name \"^1New\"\nseta names \"bad\"\nseta name_extra \"bad2\"\n"},
    {"sets and setu set it too", "seta name \"Old\"\nsets name \"S\"\nsetu name \"U\"\n", "U",
     "seta name \"^1New\"\nsets name \"^1New\"\nsetu name \"^1New\"\n"},
    {"setu alone, upper case", "SETU NAME \"Up\"\n", "Up", "SETU NAME \"^1New\"\n"},
    {"the setting's own command, once the setting exists", "seta name \"Old\"\nname \"Bare\"\n",
     "Bare", "seta name \"^1New\"\nname \"^1New\"\n"},
    {"the setting's own command takes all its words", "seta name x\nname Two  Words\n",
     "Two Words", "seta name \"^1New\"\nname \"^1New\"\n"},
    {"the setting's own command, upper case and quoted", "set name x\nNAME \"Up\"\n\"name\" q\n",
     "q", "set name \"^1New\"\nNAME \"^1New\"\n\"name\" \"^1New\"\n"},
    {"the setting's own command before the setting exists does nothing", "name \"Early\"\n",
     std::nullopt, "name \"^1New\"\nseta name \"^1New\"\n"},
    {"the setting's own command, then the setting", "name \"Early\"\nseta name \"Late\"\n",
     "Late", "name \"^1New\"\nseta name \"^1New\"\n"},
    {"the setting's own command alone only prints", "seta name \"a\"\nname\nnames b\n", "a",
     "seta name \"^1New\"\nname\nnames b\n"},
    {"without a value the name is only printed", "seta name \"First\"\nseta name\n", "First",
     "seta name \"^1New\"\nseta name \"^1New\"\n"},
    {"empty value", "seta name \"Old\"\nseta name \"\"\n", "",
     "seta name \"^1New\"\nseta name \"^1New\"\n"},
    {"CR LF", "seta sensitivity \"5\"\r\nseta name \"crlf\"\r\nseta rate \"25000\"\r\n", "crlf",
     "seta sensitivity \"5\"\r\nseta name \"^1New\"\r\nseta rate \"25000\"\r\n"},
    {"CR", "seta rate \"1\"\rseta name \"cronly\"\r", "cronly",
     "seta rate \"1\"\rseta name \"^1New\"\r"},
    {"no final line end", "seta rate \"1\"\nseta name \"noeol\"", "noeol",
     "seta rate \"1\"\nseta name \"^1New\""},
    {"bytes above 127 separate bare words", "seta name caf\xe9x\n", "caf x",
     "seta name \"^1New\"\n"},
    {"bytes above 127 inside quotes", "seta name \"caf\xe9\"\n", "caf\xe9",
     "seta name \"^1New\"\n"},
    {"control bytes separate bare words",
     "seta name a\x01"
     "b\n",
     "a b", "seta name \"^1New\"\n"},
    {"/* */ hides a command", "/* seta name \"hidden\" */\nseta name \"after\"\n", "after",
     "/* seta name \"hidden\" */\nseta name \"^1New\"\n"},
    {"/* */ over lines", "seta name \"before\"\n/*\nseta name \"inside\"\n*/\n", "before",
     "seta name \"^1New\"\n/*\nseta name \"inside\"\n*/\n"},
    {"a quote inside /* keeps the console from seeing */",
     "seta name \"before\"\n/* \" */\nseta name \"hidden?\"\n", "hidden?",
     "seta name \"^1New\"\n/* \" */\nseta name \"^1New\"\n"},
    {"trailing /* */", "seta name \"vis\" /* c */\n", "vis", "seta name \"^1New\" /* c */\n"},
    {"/* */ inside a bare value", "seta name x/*c*/y\n", "x", "seta name \"^1New\"/*c*/y\n"},
    {"a NUL ends what the game reads", "seta name \"a" + Nul + "b\"\nseta name \"afternul\"\n", "a",
     "seta name \"^1New\"" + Nul + "b\"\nseta name \"afternul\"\n"},
    {"after 1023 bytes a line is read as a new command", LongComment + "seta name \"clamped\"\n",
     "clamped", LongComment + "seta name \"^1New\"\n"},
    {"the 1023 bytes of a command lose the closing quote",
     "seta name \"" + std::string(1012, 'B') + "\"\n", std::string(1012, 'B'),
     "seta name \"^1New\"\n\n"},
    {"the genuine file with a name bind added",
     "// generated by quake, do not modify\nunbindall\nbind F2 \"seta name ^1Foo\"\nseta name "
     "\"Gen\"\n",
     "Gen",
     "// generated by quake, do not modify\nunbindall\nbind F2 \"seta name ^1Foo\"\nseta name "
     "\"^1New\"\n"},
    // Without a name command the line is added where the game's reading ends.
    {"no name command", "seta rate \"1\"\n", std::nullopt,
     "seta rate \"1\"\nseta name \"^1New\"\n"},
    {"no name command, no final line end", "bind x \"seta name y\"", std::nullopt,
     "bind x \"seta name y\"\nseta name \"^1New\"\n"},
    {"no name command, ; last", "seta rate 1;", std::nullopt,
     "seta rate 1;\nseta name \"^1New\"\n"},
    {"empty file", "", std::nullopt, "seta name \"^1New\"\n"},
    {"no name command, CR LF", "seta rate 1\r\n", std::nullopt,
     "seta rate 1\r\nseta name \"^1New\"\n"},
    {"no name command, open /* at the end", "seta rate 1\n/* open\n", std::nullopt,
     "seta rate 1\n/* open\n //*/\nseta name \"^1New\"\n"},
    {"no name command, open /* with a quote", "/* it's \"open", std::nullopt,
     "/* it's \"open //\"*/\nseta name \"^1New\"\n"},
    {"no name command before a NUL", "seta rate 1" + Nul + "seta name \"x\"\n", std::nullopt,
     "seta rate 1\nseta name \"^1New\"\n" + Nul + "seta name \"x\"\n"},
};

class NameCommandTest : public ::testing::Test {
  protected:
    std::string Rewrite(const std::string& before) { return RewriteTo(before, NewName); }
    std::string RewriteTo(const std::string& before, const std::string& name) {
        const std::string in = dir.Write("in.cfg", before);
        const std::string out = dir / "out.cfg";
        const int from = ::open(in.c_str(), O_RDONLY);
        const int to = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(from, 0);
        EXPECT_GE(to, 0);
        TLineReader reader(from, 7); // small, so commands cross buffer boundaries
        TLineWriter writer(to, 5);
        EXPECT_EQ(CopyWithName(reader, writer, name), TCopyResult::Ok);
        EXPECT_TRUE(writer.Flush());
        ::close(from);
        ::close(to);
        return TTempDir::Read(out);
    }
    std::optional<std::string> Loads(const std::string& content) {
        std::string name = "unchanged";
        if (!ReadNameFromFile(dir.Write("read.cfg", content), name)) {
            EXPECT_EQ(name, "unchanged");
            return std::nullopt;
        }
        return name;
    }
    // What Marlix and the oracle read from before, against what the game loaded.
    void ExpectLoads(const std::string& before, const std::optional<std::string>& loads) {
        EXPECT_EQ(Loads(before), loads);
        EXPECT_EQ(game::LoadsName(before), loads) << "the oracle disagrees with the game";
    }
    TTempDir dir;
};

TEST_F(NameCommandTest, ReadsWhatTheGameLoadsAndRewritesOnlyTheNameValues) {
    for (const TConfigCase& c : ConfigCases) {
        SCOPED_TRACE(c.what);
        ExpectLoads(c.before, c.loads);
        const std::string after = Rewrite(c.before);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(Loads(after), NewName) << "the save would not take effect";
        EXPECT_EQ(Rewrite(after), after) << "a second save changes more";
    }
}

// A /* comment that runs past the console's 1,023-byte piece: the game's scan of a command goes on
// past the cut to the command's real end, and the next piece starts in the comment state that scan
// ended in. So a comment closed later leaves the rest of the first piece's scan outside it, while
// one never closed keeps every later piece inside it (each piece is still run as a command, its
// tokens read afresh).
const std::string X(std::size_t n) {
    return std::string(n, 'x');
}

std::string Lines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += X(49) + "\n";
    return lines;
}

struct TPieceCase {
    const char* what;
    std::string before;
    std::optional<std::string> loads; // as OpenArena 0.8.8 loaded it
};

const TPieceCase PieceCases[] = {
    {"never closed: the lines after the cut stay in it", "/*" + Lines(40) + "seta name \"Far\"\n",
     std::nullopt},
    {"never closed: the piece after the cut is one command", "/*" + X(1021) + "\nseta name \"Old\"\n",
     "Old"},
    {"never closed: that command runs on over its line ends",
     "/*" + X(1021) + "\nseta name \"Old\"\nbind y z\n", "Old bind y z"},
    {"never closed: the cut drops the first byte of the name command",
     "/*" + X(1020) + "\nseta name \"Old\"\n", std::nullopt},
    {"closed in a later piece: the text after the cut is read as commands",
     "/*" + X(1100) + "\nseta name \"Inside\"\n*/\n", "Inside"},
    {"each piece counts quotes afresh", "/*" + X(10) + "\"" + X(1100) + "*/\nseta name \"Q\"\n", "Q"},
    {"closed at byte 1,023", "seta name \"Before\"\n/*" + X(1019) + "*/\nseta name \"K\"\n", "K"},
    {"closed just past the cut", "seta name \"Before\"\n/*" + X(1021) + "*/\nseta name \"K2\"\n",
     "K2"},
    {"opened after the cut and never closed", "\"" + X(1100) + "\" /*\nseta name \"L4\"\n",
     std::nullopt},
    {"opened after the cut and closed later", "\"" + X(1100) + "\" /*\nseta name \"L6\"\n*/\n",
     "L6"},
    // Left open at the end, the last command 1,019 to 1,025 bytes long: ended where " //*/" fits,
    // else filled up to the cut (the game loaded the new name from each rewrite).
    {"open at the end, 1,019 bytes", "seta rate 1\n/*" + X(1017), std::nullopt},
    {"open at the end, 1,020 bytes", "seta rate 1\n/*" + X(1018), std::nullopt},
    {"open at the end, 1,023 bytes", "seta rate 1\n/*" + X(1021), std::nullopt},
    {"open at the end, 1,024 bytes", "seta rate 1\n/*" + X(1022), std::nullopt},
    {"open at the end, 1,025 bytes", "seta rate 1\n/*" + X(1023), std::nullopt},
};

// The token lists of the commands the game runs that set no name; the last one's last token is
// left out where the file ends inside a /* comment, which the save has to end.
std::vector<std::vector<std::string>> OtherCommands(const std::string& file, bool dropLast) {
    std::vector<std::vector<std::string>> commands;
    for (const std::string& line : game::Commands(file)) {
        const std::vector<std::string> tokens = game::Tokens(line);
        if (!tokens.empty() && !game::IsNameCommand(tokens))
            commands.push_back(tokens);
    }
    if (dropLast && !commands.empty())
        commands.back().pop_back();
    return commands;
}

TEST_F(NameCommandTest, CommentsAcrossTheConsolesPiecesAsTheGameReadsThem) {
    for (const TPieceCase& c : PieceCases) {
        SCOPED_TRACE(c.what);
        ExpectLoads(c.before, c.loads);
        const std::string after = Rewrite(c.before);
        EXPECT_EQ(game::LoadsName(after), NewName) << after;
        EXPECT_EQ(Loads(after), NewName);
        TStringBytes bytes(c.before);
        TBasicCommandSplitter<TStringBytes> split(bytes);
        std::string text;
        std::string tail;
        while (split.Next(text, tail)) {
        }
        EXPECT_EQ(OtherCommands(after, split.InComment()),
                  OtherCommands(c.before, split.InComment()));
    }
}

TEST_F(NameCommandTest, UnclosedCommentLongerThanAPieceGetsALineTheGameRuns) {
    const std::string before =
        TTempDir::Read(MARLIX_SOURCE_DIR "/tests/fixtures/unclosed-comment.cfg");
    EXPECT_EQ(Loads(before), std::nullopt);
    const std::string after = RewriteTo(before, "^3Commented");
    EXPECT_EQ(after.compare(0, before.size(), before), 0) << "only added to";
    EXPECT_EQ(game::LoadsName(after), "^3Commented");
    EXPECT_EQ(Loads(after), "^3Commented");
    // The old binds stay inside the comment: none of them becomes a command.
    const bool open = true;
    EXPECT_EQ(OtherCommands(after, open), OtherCommands(before, open));
    EXPECT_EQ(RewriteTo(after, "^3Commented"), after) << "a second save adds another line";
    const std::string renamed = RewriteTo(after, "^2Again");
    EXPECT_EQ(renamed.size(), after.size() - 4);
    EXPECT_EQ(game::LoadsName(renamed), "^2Again");
}

TEST_F(NameCommandTest, GenuineGameFileChangesOnlyInItsNameLine) {
    const std::string original = TTempDir::Read(MARLIX_SOURCE_DIR "/tests/fixtures/q3config.cfg");
    EXPECT_EQ(Loads(original), "UnnamedPlayer");
    std::string expected = original;
    expected.replace(expected.find("seta name \"UnnamedPlayer\""), 25, "seta name \"^1New\"");
    EXPECT_EQ(Rewrite(original), expected);
}

TEST(NameLine, WritingAndReadingRoundTrip) {
    for (const std::string name : {"", "player", "^1Red^7", "a b", "x\xff\x80y", "  ", "a;b//c"}) {
        SCOPED_TRACE(name);
        const std::string line = MakeNameLine(name);
        EXPECT_EQ(line, "seta name \"" + name + "\"");
        TNameCommand found;
        ASSERT_TRUE(IsNameLine(line, &found));
        EXPECT_TRUE(found.hasValue);
        EXPECT_EQ(found.value, name);
        EXPECT_EQ(ReplaceNameValue(line, found, "z"), "seta name \"z\"");
    }
}

TEST_F(NameCommandTest, CommandThatWouldNotReadBackIsKeptAndTheNameLineAdded) {
    const std::string longest(1010, 'n');
    const std::string spaced = "seta    name    \"old\" // note\n";
    // Longer than the console runs as one command once the name is in.
    std::string after = spaced + MakeNameLine(longest) + "\n";
    EXPECT_EQ(RewriteTo(spaced, longest), after);
    EXPECT_EQ(Loads(after), longest);
    EXPECT_EQ(RewriteTo(spaced, "short"), "seta    name    \"short\" // note\n");

    // The console and its tokenizer disagree on the comment: the "*" that ends the comment for the
    // console is part of the value for the tokenizer.
    const std::string odd = "seta name /* \" */ x \"*/\nbind x y\n";
    EXPECT_EQ(Loads(odd), "x *");
    after = odd + MakeNameLine(NewName) + "\n";
    EXPECT_EQ(Rewrite(odd), after);
    EXPECT_EQ(Loads(after), NewName);
}

class ReadNameFromConfigTest : public ::testing::Test {
  protected:
    void SetUp() override { model.SetPlayerName("unchanged"); }
    TModel model;
    TTempDir dir;
    TMessageRecorder boxes;
};

TEST_F(ReadNameFromConfigTest, SetsTheNameTheGameLoads) {
    model.SetOAConfigFile(
        dir.Write("q3config.cfg", "seta name \"a\"\r\nset NAME \"^1Play^7er\"\r\n"));
    model.ReadNameFromConfig();
    EXPECT_EQ(model.PlayerName(), "^1Play^7er");
    model.SetOAConfigFile(dir.Write("q3config.cfg", "seta name \"\"\n"));
    model.ReadNameFromConfig();
    EXPECT_EQ(model.PlayerName(), "");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ReadNameFromConfigTest, NoRegularFileLeavesTheNameSilently) {
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (dir / "zero-link").c_str()), 0);
    for (const std::string& path :
         {dir / "missing.cfg", dir.Path(), std::string(), dir / "fifo", dir / "zero-link",
          std::string("/dev/zero"), std::string("/dev/urandom")}) {
        SCOPED_TRACE(path);
        model.SetOAConfigFile(path);
        model.ReadNameFromConfig();
        EXPECT_EQ(model.PlayerName(), "unchanged");
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

// A config that sets no name starts the game as its default, as the game does.
TEST_F(ReadNameFromConfigTest, AConfigWithoutANameGivesTheGamesDefault) {
    for (const std::string& path :
         {dir.Write("baseoa/q3config.cfg", ""),
          dir.Write("other/q3config.cfg", "seta rate \"25000\"\nbind x \"+attack\"\n"),
          dir.Write("bare/q3config.cfg", "seta name\n")}) {
        SCOPED_TRACE(path);
        model.SetPlayerName("unchanged");
        model.SetOAConfigFile(path);
        model.ReadNameFromConfig();
        EXPECT_EQ(model.PlayerName(), "UnnamedPlayer");
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

// Until a name is given, the name is what the game starts with, the same fact as the start
// names: when the game's files change (its own rewrite at quit, a save's outcome) it follows and
// says so, so that no stale copy of the game's old name is saved over its new one.
TEST_F(ReadNameFromConfigTest, TheGamesNameIsItsStartNameUntilANameIsGiven) {
    const std::string cfg = dir.Write("baseoa/q3config.cfg", "seta name \"Old\"\n");
    model.SetOAConfigFile(cfg);
    model.ReadNameFromConfig();
    int changes = 0;
    sigc::connection counting = model.signal_name_changed().connect([&] { ++changes; });
    dir.Write("baseoa/q3config.cfg", "seta name \"InGame\"\n");
    model.ForgetStartNames();
    EXPECT_EQ(model.PlayerName(), "InGame");
    EXPECT_EQ(changes, 1);
    TModName saved = model.StartName(cfg);
    saved.name = "Saved";
    model.SetStartNames({{cfg, saved}});
    EXPECT_EQ(model.PlayerName(), "Saved");
    EXPECT_EQ(changes, 2);
    // Another config chosen later is not where the name came from.
    model.SetOAConfigFile(dir.Write("other/q3config.cfg", "seta name \"Other\"\n"));
    EXPECT_EQ(model.PlayerName(), "InGame");
    model.SetPlayerName("Given");
    model.ForgetStartNames();
    EXPECT_EQ(model.PlayerName(), "Given");
    counting.disconnect();
}

// The name a later start-up file sets is the one the game starts with.
TEST_F(ReadNameFromConfigTest, ANameFromAutoexecIsTheGamesName) {
    model.SetOAConfigFile(dir.Write("baseoa/q3config.cfg", "seta name \"Saved\"\n"));
    dir.Write("baseoa/autoexec.cfg", "seta name \"FromAutoexec\"\n");
    model.ReadNameFromConfig();
    EXPECT_EQ(model.PlayerName(), "FromAutoexec");
}

} // namespace
