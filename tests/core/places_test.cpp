// Where an installed Marlix's data folder is. Needs a temporary folder.
#include "common/Places.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Builds a small install tree in a temporary folder and checks that IsInstallTree accepts its
// share folder, by path or through a link, and rejects other folders.
TEST(Places, TheInstallTreeIsTheDataFolderBesideTheProgramsLibFolder) {
    TTempDir dir;
    const std::string program = dir.Write("usr/lib/marlix/marlix", "");
    dir.Write("usr/share/marlix/chars/0.png", "");
    dir.Write("elsewhere/chars/0.png", "");
    ASSERT_EQ(::symlink((dir / "usr/share/marlix").c_str(), (dir / "link").c_str()), 0);
    EXPECT_TRUE(IsInstallTree(program, dir / "usr/share/marlix"));
    EXPECT_TRUE(IsInstallTree(program, dir / "link"));
    EXPECT_FALSE(IsInstallTree(program, dir / "elsewhere"));
    EXPECT_FALSE(IsInstallTree(program, dir / "missing"));
    // Neither path exists here, and two paths that lead nowhere must not count as a match.
    EXPECT_FALSE(IsInstallTree(dir / "elsewhere/marlix", dir / "missing"));
}

} // namespace
