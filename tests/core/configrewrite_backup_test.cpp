// What a save's result says its backup holds, checked against the files. Needs a temporary folder.
// Failures of the final rename need a mount or injected errors: tests/scripts/config_faults_*.sh.
#include "gamecfg/ConfigRewrite.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

TEST(SaveResultBackup, SaysWhatTheBackupHolds) {
    const struct {
        const char* what;
        bool config;       // a config to save into, else one is created
        bool olderBackup;  // a backup from before
        bool stageBlocked; // a folder at the backup's temporary name: no backup can be made
        TBackupState backup;
        const char* backupHolds; // nullptr: nothing there
        const char* file = "q3config.cfg";
    } cases[] = {
        {"a save", true, true, false, TBackupState::OldFile, "seta name \"Old\"\n"},
        {"a first save", true, false, false, TBackupState::OldFile, "seta name \"Old\"\n"},
        {"no backup can be made", true, true, true, TBackupState::Earlier, "older"},
        {"no backup can be made, none before", true, false, true, TBackupState::None, nullptr},
        {"a created file", false, false, false, TBackupState::None, nullptr},
        // A backslash is a byte of the file's name: the backup goes beside it, not into "my\".
        {"a backslash in the name", true, true, false, TBackupState::OldFile,
         "seta name \"Old\"\n", "my\\q3config.cfg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTempDir dir;
        const std::string file = c.file;
        const std::string config = dir / "baseoa/" + file;
        const std::string backup = dir / "baseoa//" + file + ".bak";
        dir.Write("baseoa/other", "");
        if (c.config)
            dir.Write("baseoa/" + file, "seta name \"Old\"\n");
        if (c.olderBackup)
            dir.Write("baseoa/" + file + ".bak", "older");
        if (c.stageBlocked)
            dir.Write("baseoa/" + file + ".bak.new/inside", "");

        const TSaveResult result = SaveNameToConfig(config, "New", !c.config);
        ASSERT_TRUE(result.Ok());
        EXPECT_EQ(result.backup, c.backup);
        if (c.backupHolds) {
            EXPECT_EQ(result.backupPath, backup);
            EXPECT_EQ(TTempDir::Read(backup), c.backupHolds);
        } else {
            EXPECT_FALSE(Exists(backup));
        }
    }
}

} // namespace
