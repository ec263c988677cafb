// Rewriting one game config file: content, backup, boxes, and what a failure leaves on disk.
// Needs a temporary folder and mkfifo; the permission case is skipped as root (root ignores modes).
#include "common/MessageBoxes.hpp"
#include "gamecfg/ConfigRewrite.hpp"
#include "platform/FileOps.hpp"
#include "tests/support/MessageRecorder.hpp"
#include "tests/support/SaveAsking.hpp"
#include "tests/support/TempDir.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Runs real saves against files in a temporary folder and compares the bytes, modes and folder
// entries left behind with what is expected. The fixture holds the folder, the name to save and
// the recorder that stands in for the message boxes. A test puts a config in place, saves through
// the fixture, then looks at the config, its backup and the temporary names. gtest builds a new
// fixture for each test, but the cases of a loop share one folder and one recorder, so they must
// reset what they check.
const char* const Caption = "OA Config File Error";

// lstat looks at the entry itself, so a link left at a temporary name counts as existing even when
// its target is gone.
bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The mask drops the file type bits from st_mode. A path that cannot be examined gives 0, which
// matches none of the modes the tests expect.
mode_t ModeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class SaveNameToConfigTest : public ::testing::Test {
  protected:
    std::string Config() const { return dir / "baseoa/q3config.cfg"; }
    // The doubled slash names the same file as a single one, so this path also finds a backup
    // written as "baseoa/q3config.cfg.bak".
    std::string Backup() const { return dir / "baseoa//q3config.cfg.bak"; }
    std::string TempNew() const { return dir / "baseoa/temp.new"; }
    std::string Put(const std::string& content) {
        return dir.Write("baseoa/q3config.cfg", content);
    }
    TRecordedBox Error(const std::string& text) const { return {Caption, text, TMsgKind::Error}; }
    // A save as the windows make it: a missing file asked about, a failure told in a box.
    bool Save(const std::string& path) const { return SaveNameAsking(path, name).Ok(); }

    // Read when Save is called, so a test can assign another name between two saves.
    std::string name = "^1New";

    TTempDir dir;
    TMessageRecorder boxes;
};

// The cases cover a name line between others, CRLF endings with a "seta name" inside a bind's
// quotes that must stay, and indented, upper-case and repeated commands. A lone \r ends no line:
// the fourth file has no name command, so its last line first gets a \n and the name line follows.
// An empty file gets the name line alone.
TEST_F(SaveNameToConfigTest, GivesEveryNameCommandTheNameAndKeepsTheOldFileAsBackup) {
    const struct {
        std::string before;
        std::string after;
    } cases[] = {
        {"seta a \"1\"\nseta name \"Old\"\nseta b \"2\"\n",
         "seta a \"1\"\nseta name \"^1New\"\nseta b \"2\"\n"},
        {"seta name \"x\"\r\nbind F2 \"seta name y\"\r\n",
         "seta name \"^1New\"\r\nbind F2 \"seta name y\"\r\n"},
        {"  seta name \"x\"\nSETA NAME \"y\"\n", "  seta name \"^1New\"\nSETA NAME \"^1New\"\n"},
        {"seta rate \"25000\"\rbind x y", "seta rate \"25000\"\rbind x y\nseta name \"^1New\"\n"},
        {"", "seta name \"^1New\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        // The backup of the previous case is deleted after this, so the one read below can only
        // come from this save.
        Put(c.before);
        ::unlink(Backup().c_str());
        ASSERT_TRUE(Save(Config()));
        EXPECT_EQ(TTempDir::Read(Config()), c.after);
        EXPECT_EQ(TTempDir::Read(Backup()), c.before);
        EXPECT_FALSE(Exists(TempNew()));
        EXPECT_FALSE(Exists(Backup() + ".new"));
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SaveNameToConfigTest, GenuineGameFileChangesOnlyInItsNameLine) {
    const std::string original = TTempDir::Read(MARLIX_SOURCE_DIR "/tests/fixtures/q3config.cfg");
    // Without this check a changed fixture would make find return npos, and the replace below
    // would throw instead of failing with a clear message.
    ASSERT_NE(original.find("seta name \"UnnamedPlayer\"\n"), std::string::npos);
    Put(original);
    name = "^3Gold^7en";
    ASSERT_TRUE(Save(Config()));
    std::string expected = original;
    // 25 is the length of the whole command: 10 for "seta name " with its space, 13 for
    // UnnamedPlayer and 2 quotes. The line feed lies outside it and stays.
    expected.replace(expected.find("seta name \"UnnamedPlayer\""), 25, "seta name \"^3Gold^7en\"");
    EXPECT_EQ(TTempDir::Read(Config()), expected);
}

// The backup holds the file as it was just before the latest save, so after two saves it shows the
// empty name and "Old" is gone. An empty name is written as a pair of quotes; the command is not
// dropped.
TEST_F(SaveNameToConfigTest, EmptyNameAndSecondSaveRotateTheBackup) {
    Put("seta name \"Old\"\n");
    name = "";
    ASSERT_TRUE(Save(Config()));
    EXPECT_EQ(TTempDir::Read(Config()), "seta name \"\"\n");
    name = "Third";
    ASSERT_TRUE(Save(Config()));
    EXPECT_EQ(TTempDir::Read(Config()), "seta name \"Third\"\n");
    EXPECT_EQ(TTempDir::Read(Backup()), "seta name \"\"\n");
}

// The last line has no line ending and must not gain one: only appending a name line adds a line
// feed, replacing one does not.
TEST_F(SaveNameToConfigTest, HugeSingleLineIsCopiedWhole) {
    const std::string big(10 * 1024 * 1024, 'q');
    Put(big + "\r\nseta name \"Old\"");
    ASSERT_TRUE(Save(Config()));
    EXPECT_EQ(TTempDir::Read(Config()), big + "\r\nseta name \"^1New\"");
}

// Positions in the message count from 1, so the quote in a"b is character 2. Lengths are in bytes:
// 1013 letters plus the 33 bytes of commands make 1046. The NUL case passes its length explicitly,
// since a plain literal would stop before that byte.
TEST_F(SaveNameToConfigTest, RefusesNamesTheFileCannotHold) {
    const struct {
        std::string name;
        const char* named;
    } cases[] = {
        {"a\"b", "character 2 is a double quote (\")"},
        {"ab\rc", "character 3 is a carriage return"},
        {"\n", "character 1 is a line feed"},
        {std::string("abc\0", 4), "character 4 is a NUL byte"},
        {"x\n\"", "character 2 is a line feed"}, // the first offending character is named
        {std::string(1011, 'A'), "it is 1011 bytes long, and the game's config file holds names "
                                 "of at most 1010 bytes"},
        {std::string(1013, 'A') + "seta injected pwned;bind F1 quit;", "it is 1046 bytes long"},
        {std::string(100 * 1024, 'p'), "it is 102400 bytes long"},
    };
    const std::string before = "seta name \"Old\"\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        boxes.boxes.clear();
        Put(before);
        name = c.name;
        EXPECT_FALSE(Save(Config()));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].caption, Caption);
        EXPECT_EQ(boxes.boxes[0].kind, TMsgKind::Error);
        EXPECT_NE(boxes.boxes[0].text.find(c.named), std::string::npos) << boxes.boxes[0].text;
        EXPECT_EQ(TTempDir::Read(Config()), before);
        EXPECT_FALSE(Exists(TempNew()));
        // A refused name leaves neither a temporary file nor a backup, so an earlier backup is not
        // used up by a save that never happens.
        EXPECT_FALSE(Exists(Backup()));

        std::string why;
        EXPECT_FALSE(NameFitsConfigLine(c.name, &why));
        // The box shows exactly the reason that NameFitsConfigLine gives, so the check and the
        // save cannot drift apart in wording.
        EXPECT_EQ(why, boxes.boxes[0].text);
    }
    // Semicolons, apostrophes, backslashes and bytes above 127 are accepted inside the quotes, and
    // a caller that wants no reason may pass nullptr.
    EXPECT_TRUE(NameFitsConfigLine("^1a'b;c\\d\xff", nullptr));
}

// The upper edge of the length rule: a name of exactly the limit is saved uncut and without a box,
// while the table above refuses 1011 bytes.
TEST_F(SaveNameToConfigTest, TheLongestNameIsSavedWhole) {
    Put("seta name \"Old\"\n");
    name = std::string(MaxConfigNameBytes, 'L');
    ASSERT_TRUE(Save(Config()));
    EXPECT_EQ(TTempDir::Read(Config()), "seta name \"" + name + "\"\n");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SaveNameToConfigTest, MissingFileIsCreatedWithTheNameLineWhenTheUserAgrees) {
    // Writing another file creates the folder. Without it the save would fail with the "cannot be
    // opened" box instead of asking.
    dir.Write("baseoa/other", "");
    const std::string question = Config() + " does not exist yet. Create it with your name? The "
                                            "game fills in the rest when it next starts.";
    // No answer is prepared here, and the save must then end as a refusal that leaves nothing on
    // disk.
    EXPECT_FALSE(Save(Config()));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, question);
    EXPECT_EQ(boxes.boxes[0].buttons, (TStringList{"Create", "Don't save"}));
    EXPECT_FALSE(Exists(Config()));
    EXPECT_FALSE(Exists(TempNew()));

    boxes.boxes.clear();
    // Answers are button indexes: 0 picks "Create".
    boxes.answers = {0};
    // A created file follows the umask: 0666 without the bits of 027 is 0640. The mask belongs to
    // the whole process, so it is put back before the assertion, which could leave the test early.
    const mode_t oldMask = ::umask(027);
    const bool saved = Save(Config());
    ::umask(oldMask);
    ASSERT_TRUE(saved);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, question);
    EXPECT_EQ(TTempDir::Read(Config()), "seta name \"^1New\"\n");
    EXPECT_EQ(ModeOf(Config()), 0640u);
    EXPECT_FALSE(Exists(TempNew()));
    EXPECT_FALSE(Exists(Backup()));
}

// The game may write its config while the question is open: Yes then saves into that file and
// never replaces it with the one-line file.
TEST_F(SaveNameToConfigTest, FileThatAppearsWhileAskingIsSavedIntoNotReplaced) {
    dir.Write("baseoa/other", "");
    const std::string game =
        "bind F1 \"say hi\"\nseta name \"UnnamedPlayer\"\nseta sensitivity 5\n";
    std::vector<std::string> shown;
    // Takes the recorder's place so that the config can be written at the moment the question is
    // shown. A box with fewer than two buttons is only noted; the question first gets the game's
    // file put on disk and is then answered with 0, "Create".
    const TMessagePresenter previous = SetMessagePresenter(
        [&](const std::string&, const std::string& text, TMsgKind, const TStringList& buttons) {
            shown.push_back(text);
            if (buttons.size() < 2)
                return 0;
            Put(game);
            return 0;
        });
    const bool saved = Save(Config());
    // The presenter refers to locals of this test, so the recorder's own is put back before they
    // go out of scope.
    SetMessagePresenter(previous);
    EXPECT_TRUE(saved);
    EXPECT_EQ(shown.size(), 1u) << "only the question";
    EXPECT_EQ(TTempDir::Read(Config()),
              "bind F1 \"say hi\"\nseta name \"^1New\"\nseta sensitivity 5\n");
    EXPECT_EQ(TTempDir::Read(Backup()), game);
    EXPECT_FALSE(Exists(TempNew()));
}

// The folder baseoa is never made here, so the first path lacks its folder and is not offered for
// creation. An ordinary open of the fifo would wait for a writer and the two devices never reach
// an end, so these must be turned down before their content is read or the test would hang.
TEST_F(SaveNameToConfigTest, MissingFolderOrNoRegularFileFailsBeforeAnythingIsWritten) {
    const std::string fifo = dir / "fifo.cfg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path :
         {Config(), fifo, std::string("/dev/zero"), std::string("/dev/urandom")}) {
        SCOPED_TRACE(path);
        boxes.boxes.clear();
        EXPECT_FALSE(Save(path));
        EXPECT_EQ(boxes.boxes,
                  std::vector<TRecordedBox>{Error(" Th file: " + path +
                                                  " cannot be opened.Please set a valid config "
                                                  "file in MARLIX configuration options.")});
    }
    EXPECT_FALSE(Exists(dir / "baseoa"));
    EXPECT_FALSE(Exists(dir / "temp.new"));
}

// A folder gets a different message from a fifo or device: it passes the opening step and fails
// when its content is read.
TEST_F(SaveNameToConfigTest, FolderInPlaceOfTheFileFailsAtTheFirstRead) {
    dir.Write("baseoa/q3config.cfg/inside", "keep");
    EXPECT_FALSE(Save(Config()));
    EXPECT_EQ(boxes.boxes, std::vector<TRecordedBox>{
                               Error(" The config file could not be read.No changes were made.")});
    EXPECT_EQ(TTempDir::Read(dir / "baseoa/q3config.cfg/inside"), "keep");
    EXPECT_FALSE(Exists(TempNew()));
    EXPECT_FALSE(Exists(Backup()));
}

// Opening temp.new for writing through the link would overwrite the victim. The link itself has to
// go, and the config must end up with the new content.
TEST_F(SaveNameToConfigTest, TempNewLinkIsReplacedNotFollowed) {
    Put("seta name \"Old\"\n");
    const std::string victim = dir.Write("victim", "precious");
    ASSERT_EQ(::symlink(victim.c_str(), TempNew().c_str()), 0);
    ASSERT_TRUE(Save(Config()));
    EXPECT_EQ(TTempDir::Read(victim), "precious");
    EXPECT_EQ(TTempDir::Read(Config()), "seta name \"^1New\"\n");
    EXPECT_FALSE(Exists(TempNew()));
}

// A config can hold a password, so neither the new file nor the backup may be readable by more
// users than the old one. With the umask at 0 no bits are masked away by chance. The backup of the
// previous round has another mode, so it must be replaced each time.
TEST_F(SaveNameToConfigTest, NewFileKeepsThePermissionBits) {
    for (mode_t mode : {0600, 0640, 0604}) {
        SCOPED_TRACE(mode);
        Put("seta rconpassword \"secret\"\n");
        ASSERT_EQ(::chmod(Config().c_str(), mode), 0);
        const mode_t oldMask = ::umask(0);
        const bool saved = Save(Config());
        ::umask(oldMask);
        ASSERT_TRUE(saved);
        EXPECT_EQ(ModeOf(Config()), mode);
        EXPECT_EQ(ModeOf(Backup()), mode);
    }
}

TEST_F(SaveNameToConfigTest, LinkedConfigRewritesItsTargetAndStaysALink) {
    const std::string real = dir.Write("shared/q3config.cfg", "seta name \"Old\"\n");
    dir.Write("baseoa/keep", "");
    // The relative target is resolved from the link's own folder, baseoa, not from the working
    // directory.
    ASSERT_EQ(::symlink("../shared/q3config.cfg", Config().c_str()), 0);
    ASSERT_TRUE(Save(Config()));
    struct stat st;
    ASSERT_EQ(::lstat(Config().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(TTempDir::Read(real), "seta name \"^1New\"\n");
    // Backup and temporary file belong beside the link's target, so the link's folder gets
    // neither.
    EXPECT_EQ(TTempDir::Read(dir / "shared/q3config.cfg.bak"), "seta name \"Old\"\n");
    EXPECT_FALSE(Exists(Backup()));
    EXPECT_FALSE(Exists(dir / "shared/temp.new"));
    EXPECT_FALSE(Exists(TempNew()));
}

TEST_F(SaveNameToConfigTest, OldBackupStaysWhenNoNewOneCanBeMade) {
    Put("seta name \"Old\"\n");
    dir.Write("baseoa/q3config.cfg.bak", "previous");
    // A folder with something in it can neither be unlinked nor replaced by a file, so the new
    // backup cannot be staged. The save still goes through without a box, and the older backup
    // keeps its content.
    dir.Write("baseoa/q3config.cfg.bak.new/inside", "blocks the temporary name");
    ASSERT_TRUE(Save(Config()));
    EXPECT_EQ(TTempDir::Read(Config()), "seta name \"^1New\"\n");
    EXPECT_EQ(TTempDir::Read(Backup()), "previous");
    EXPECT_TRUE(boxes.boxes.empty());
}

// Here the final backup name is taken: a file cannot be renamed over a folder. The save treats the
// missing backup as no failure.
TEST_F(SaveNameToConfigTest, FolderAtTheBackupPathIsLeftAndTheSaveGoesOn) {
    Put("seta name \"Old\"\n");
    dir.Write("baseoa/q3config.cfg.bak/inside", "kept");
    ASSERT_TRUE(Save(Config()));
    EXPECT_EQ(TTempDir::Read(Config()), "seta name \"^1New\"\n");
    EXPECT_EQ(TTempDir::Read(dir / "baseoa/q3config.cfg.bak/inside"), "kept");
    EXPECT_TRUE(boxes.boxes.empty());
}

// Another save into the folder, from any process, holds the folder's lock (here one held by this
// test): a save waits for it to end, and says so when it does not end within a few seconds.
TEST_F(SaveNameToConfigTest, ASaveWaitsForAnotherSaveIntoTheFolder) {
    for (bool released : {true, false}) {
        SCOPED_TRACE(released ? "released after 200 ms" : "held throughout");
        Put("seta name \"Old\"\n");
        boxes.boxes.clear();
        // Held by pointer so that the thread below can release the lock by destroying the object
        // while Save is waiting.
        auto other = std::make_unique<TFolderLock>();
        ASSERT_EQ(other->Acquire(dir / "baseoa", 0), 0);
        std::thread release([&] {
            if (!released)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            other.reset();
        });
        const bool saved = Save(Config());
        // Joining first keeps the two threads from touching the pointer at once. The reset that
        // follows frees the lock in the round where the thread left it held.
        release.join();
        other.reset();
        EXPECT_EQ(saved, released);
        EXPECT_EQ(TTempDir::Read(Config()), released ? "seta name \"^1New\"\n" : "seta name \"Old\"\n");
        const std::vector<TRecordedBox> busy = {
            Error("Another save into the folder of " + Config() +
                  " is still under way. Try again in a moment. No changes were made.")};
        EXPECT_EQ(boxes.boxes, released ? std::vector<TRecordedBox>() : busy);
        EXPECT_FALSE(Exists(TempNew()));
    }
}

// Six folder names of 100 letters, each with a slash, give 606 bytes before the file name. The
// path as a whole is over 255 while each part stays below that usual limit for a single name.
TEST_F(SaveNameToConfigTest, PathsLongerThan255BytesWork) {
    std::string rel;
    for (int i = 0; i < 6; ++i)
        rel += std::string(100, static_cast<char>('a' + i)) + "/";
    const std::string path = dir.Write(rel + "q3config.cfg", "seta name \"Old\"\n");
    ASSERT_GT(path.size(), 600u);
    ASSERT_TRUE(Save(path));
    EXPECT_EQ(TTempDir::Read(path), "seta name \"^1New\"\n");
    EXPECT_EQ(TTempDir::Read(dir / rel + "/q3config.cfg.bak"), "seta name \"Old\"\n");
}

TEST_F(SaveNameToConfigTest, UnwritableFolderFailsAtOpeningAndLeavesItAlone) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions; tests/scripts/config_faults.sh covers it";
    Put("seta name \"Old\"\n");
    // The config stays readable; only creating files beside it is denied. Write permission returns
    // right after the save, so that the folder's content can be removed again whatever the checks
    // below find.
    ASSERT_EQ(::chmod((dir / "baseoa").c_str(), 0555), 0);
    EXPECT_FALSE(Save(Config()));
    ::chmod((dir / "baseoa").c_str(), 0755);
    EXPECT_EQ(boxes.boxes,
              std::vector<TRecordedBox>{Error(" Th file: " + Config() +
                                              " cannot be opened.Please set a valid config file "
                                              "in MARLIX configuration options.")});
    EXPECT_EQ(TTempDir::Read(Config()), "seta name \"Old\"\n");
    EXPECT_FALSE(Exists(TempNew()));
}

} // namespace
