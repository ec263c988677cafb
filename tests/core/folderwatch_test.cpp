// The OS services of platform/ that the watch and the save plan use: a folder watch, a file in
// memory, a file's stamp. Needs a temporary folder and inotify (the watch case skips without it).
#include "platform/FileOps.hpp"
#include "platform/FolderWatch.hpp"
#include "platform/MemoryFile.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

namespace {

bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

TEST(FolderWatch, ReportsAChangeInTheFolderUntilDrained) {
    TTempDir dir;
    TFolderWatch watch;
    if (watch.Open() != 0)
        GTEST_SKIP() << "no inotify here";
    EXPECT_EQ(watch.Add(dir.Path()), 0);
    EXPECT_NE(watch.Add(dir / "missing"), 0);
    EXPECT_FALSE(Readable(watch.Fd()));
    dir.Write("q3config.cfg", "x");
    EXPECT_TRUE(Readable(watch.Fd()));
    watch.Drain();
    EXPECT_FALSE(Readable(watch.Fd()));
}

TEST(MemoryFile, ReadsBackWhatWasWritten) {
    TMemoryFile file;
    ASSERT_EQ(file.Create("marlix-test"), 0);
    const std::string bytes = std::string(40000, 'a') + std::string("\0b", 2);
    ASSERT_EQ(WriteAll(file.Fd(), bytes.data(), bytes.size()), 0);
    std::string got = "old";
    ASSERT_EQ(file.ReadAll(got), 0);
    EXPECT_EQ(got, bytes);
}

TEST(FileStamp, ChangesWithTheContentAndWithTheFileInThePlace) {
    TTempDir dir;
    const std::string path = dir.Write("f", "one");
    EXPECT_FALSE(FileStampOf(dir / "missing"));
    const auto first = FileStampOf(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(FileStampOf(path), first);
    dir.Write("f", "two!");
    EXPECT_FALSE(FileStampOf(path) == first);
    std::string real;
    ASSERT_EQ(RealPath(dir / "./f", real), 0);
    EXPECT_EQ(FileStampOf(real), FileStampOf(path));
}

} // namespace
