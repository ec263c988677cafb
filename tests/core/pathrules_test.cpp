// Path splitting and joining. Needs nothing.
#include "platform/PathRules.hpp"

#include <gtest/gtest.h>
#include <utility>

namespace {

// Puts a table of paths through four helpers and compares each result with a spelled-out string.
// The folder part keeps its separators and the file part is what follows the last one, so the two
// joined give the path back.
struct PathCase {
    const char* path;
    const char* dir;
    const char* file;
    const char* withSep;
    const char* withoutSep;
};

TEST(PathRules, SplitsAndJoins) {
    const PathCase cases[] = {
        {"/home/u/.openarena/baseoa/q3config.cfg", "/home/u/.openarena/baseoa/", "q3config.cfg",
         "/home/u/.openarena/baseoa/q3config.cfg/", "/home/u/.openarena/baseoa/q3config.cfg"},
        {"q3config.cfg", "", "q3config.cfg", "q3config.cfg/", "q3config.cfg"},
        {"", "", "", "/", ""},
        {"/", "/", "", "/", ""},
        // A backslash is a byte of a name, as on the file system.
        {"a\\b", "", "a\\b", "a\\b/", "a\\b"},
        {"/h/.openarena/my\\mod", "/h/.openarena/", "my\\mod", "/h/.openarena/my\\mod/",
         "/h/.openarena/my\\mod"},
        {"dir/", "dir/", "", "dir/", "dir"},
        {"dir\\", "", "dir\\", "dir\\/", "dir\\"},
        {"a//b", "a//", "b", "a//b/", "a//b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DirectoryPart(c.path), c.dir);
        EXPECT_EQ(FileNamePart(c.path), c.file);
        EXPECT_EQ(IncludeTrailingSeparator(c.path), c.withSep);
        EXPECT_EQ(ExcludeTrailingSeparator(c.path), c.withoutSep);
    }
}

// Saving makes the folder of a config file, the chain and the mods base step up from it, and the
// running-game check climbs to the root: each must get a folder it can use at every edge.
TEST(PathRules, FolderPartIsTheFolderAPathLiesIn) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/.openarena/baseoa/q3config.cfg", "/home/u/.openarena/baseoa"},
        {"/home/u/.openarena/baseoa", "/home/u/.openarena"},
        {"baseoa/q3config.cfg", "baseoa"},
        {"q3config.cfg", "."}, // the working folder, so that joining a name to it stays relative
        {"baseoa", "."},
        {".", "."},
        {"", "."},
        {"/q3config.cfg", "/"}, // the root keeps its "/"
        {"/", "/"},
        {"//x", "/"},
        {"a//b", "a"}, // every trailing "/" goes
        {"/a///b", "/a"},
        {"dir/", "dir"},
        {"my\\mod/q3config.cfg", "my\\mod"},
    };
    for (const auto& [path, folder] : cases)
        EXPECT_EQ(FolderPart(path), folder) << path;
}

} // namespace
