// Path splitting and joining. Needs nothing.
#include "platform/PathRules.hpp"

#include <gtest/gtest.h>

namespace {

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

} // namespace
