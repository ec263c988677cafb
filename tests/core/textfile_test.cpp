// Streaming bytes in and lines out of file descriptors. Needs a temporary folder.
#include "platform/FileOps.hpp"
#include "platform/TempFile.hpp"
#include "platform/TextFile.hpp"
#include "tests/support/TempDir.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Every byte of content as a parser takes it, peeking before each one.
std::string ReadAllBytes(const std::string& content, std::size_t bufferSize) {
    TTempDir dir;
    const std::string path = dir.Write("f", content);
    const int fd = ::open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    TLineReader reader(fd, bufferSize);
    std::string bytes;
    // Peeking must not consume: GetByte has to return the value just peeked, and only then does
    // the next peek move on. A negative value ends the loop, so bytes from 0x80 up must arrive as
    // 128 to 255.
    for (int c = reader.PeekByte(); c >= 0; c = reader.PeekByte()) {
        EXPECT_EQ(reader.GetByte(), c);
        bytes.push_back(static_cast<char>(c));
    }
    // The end must hold on a further call, and a zero Error tells a plain end of file from a
    // failed read, which also gives -1.
    EXPECT_EQ(reader.GetByte(), -1);
    EXPECT_EQ(reader.Error(), 0);
    ::close(fd);
    return bytes;
}

TEST(TextFile, ReaderGivesEveryByteWhateverTheBufferSize) {
    // The explicit length 7 keeps the bytes after the embedded NUL, where a plain C string would
    // stop at four. With the 3000 x's that makes 3007 bytes, so sizes 1 to 1024 need many refills
    // and 65536 holds everything at once.
    const std::string content = std::string("a\r\nb\0\xff\x80", 7) + std::string(3000, 'x');
    for (std::size_t size : {1u, 2u, 3u, 1024u, 65536u}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(ReadAllBytes(content, size), content);
        EXPECT_EQ(ReadAllBytes("", size), "");
    }
}

TEST(TextFile, ReadErrorIsReported) {
    TTempDir dir;
    // A folder can be opened read-only but not read: read fails with EISDIR, which gives a real
    // read error without any special device.
    const int fd = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    TLineReader reader(fd);
    EXPECT_EQ(reader.PeekByte(), -1);
    EXPECT_EQ(reader.Error(), EISDIR);
    ::close(fd);
}

TEST(TextFile, WriterEndsEveryLineWithLfAndFlushesAcrossItsBuffer) {
    TTempDir dir;
    const std::string path = dir / "out";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // Four bytes of buffer are less than the first line, which takes 11 with its LF, so the text
    // has to go out in the middle of a line and still arrive whole and in order.
    TLineWriter writer(fd, 4);
    EXPECT_TRUE(writer.WriteLine("abcdefghij"));
    EXPECT_TRUE(writer.WriteLine(""));
    EXPECT_TRUE(writer.WriteLine("z"));
    EXPECT_TRUE(writer.Flush());
    ::close(fd);
    EXPECT_EQ(TTempDir::Read(path), "abcdefghij\n\nz\n");
}

TEST(TextFile, WriteErrorSticks) {
    const int fd = ::open("/dev/full", O_WRONLY);
    if (fd < 0)
        GTEST_SKIP() << "no /dev/full";
    // "ab" and its LF take 3 of the 8 bytes, so nothing is written yet and the call succeeds. The
    // next line, 21 characters and an LF, forces a write, and /dev/full answers that with ENOSPC.
    // The later Flush must still report failure.
    TLineWriter writer(fd, 8);
    EXPECT_TRUE(writer.WriteLine("ab")); // still in the buffer
    EXPECT_FALSE(writer.WriteLine("more than eight bytes"));
    EXPECT_EQ(writer.Error(), ENOSPC);
    EXPECT_FALSE(writer.Flush());
    ::close(fd);
}

TEST(FileOps, ResolveSymlinksFollowsRelativeAndAbsoluteChains) {
    TTempDir dir;
    dir.Write("real/q3config.cfg", "x");
    ASSERT_EQ(::mkdir((dir / "mod").c_str(), 0755), 0);
    // A relative link counts from the folder that holds it, here mod, not from the working
    // directory or from where the chain began. That is why the link abs must be followed to
    // mod/rel first.
    ASSERT_EQ(::symlink("../real/q3config.cfg", (dir / "mod/rel").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "mod/rel").c_str(), (dir / "abs").c_str()), 0);
    ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
    std::string target;
    EXPECT_EQ(ResolveSymlinks(dir / "abs", target), 0);
    // The result is the link's folder and its text joined as they stand, so "mod/.." is kept and
    // not shortened.
    EXPECT_EQ(target, dir / "mod/../real/q3config.cfg");
    EXPECT_EQ(ResolveSymlinks(dir / "real/q3config.cfg", target), 0);
    EXPECT_EQ(target, dir / "real/q3config.cfg");
    // A link to itself never reaches a file, so the walk has to give up with ELOOP instead of
    // running on.
    EXPECT_EQ(ResolveSymlinks(dir / "loop", target), ELOOP);
}

TEST(FileOps, CreateFreshReplacesALinkInsteadOfFollowingIt) {
    TTempDir dir;
    const std::string victim = dir.Write("victim", "keep");
    ASSERT_EQ(::symlink(victim.c_str(), (dir / "temp.new").c_str()), 0);
    int fd = -1;
    ASSERT_EQ(CreateFresh(dir / "temp.new", 0600, fd), 0);
    ASSERT_EQ(WriteAll(fd, "new", 3), 0);
    ::close(fd);
    EXPECT_EQ(TTempDir::Read(victim), "keep");
    struct stat st;
    // lstat looks at the name itself. stat would follow a surviving link to victim and see a
    // regular file there too.
    ASSERT_EQ(::lstat((dir / "temp.new").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    // An inode number is unique only within one device, so both must match. If either path cannot
    // be read, the answer is false.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The old backup is replaced only by the last rename and stays as it was when the rename over the
// target fails, a link at the staged name is not followed, and the config and the backup end as
// two files, also after a killed save had left them one.
TEST(FileOps, RenameKeepingBackupLeavesTheConfigAndItsBackupTwoFiles) {
    const struct {
        const char* what;
        bool backupLinkedToTarget; // what a save killed before its last rename could leave
        bool newFileMissing;       // the rename over the target fails
    } cases[] = {
        {"a save", false, false},
        {"after a killed save", true, false},
        {"the rename fails", false, true},
        {"the rename fails after a killed save", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTempDir dir;
        const std::string target = dir.Write("a", "content");
        const std::string backup = dir / "a.bak";
        // A hard link makes both names one inode, so writing to either would change the other. The
        // "older" text in the other rows shows whether a backup was replaced or left alone.
        if (c.backupLinkedToTarget)
            ASSERT_EQ(::link(target.c_str(), backup.c_str()), 0);
        else
            dir.Write("a.bak", "older");
        const std::string newFile = c.newFileMissing ? dir / "missing" : dir.Write("new", "new");
        const std::string victim = dir.Write("victim", "keep");
        ASSERT_EQ(::symlink(victim.c_str(), (backup + ".new").c_str()), 0);

        bool backupMade = !c.newFileMissing;
        EXPECT_EQ(RenameKeepingBackup(newFile, target, backup, &backupMade),
                  c.newFileMissing ? ENOENT : 0);
        EXPECT_EQ(backupMade, !c.newFileMissing);
        EXPECT_EQ(TTempDir::Read(target), c.newFileMissing ? "content" : "new");
        // A backup that was a second name of the target held the target's content already.
        EXPECT_EQ(TTempDir::Read(backup),
                  c.newFileMissing && !c.backupLinkedToTarget ? "older" : "content");
        // This holds in the failing rows too: a backup that began as a second name of the target
        // must come out as a separate file with the same content.
        EXPECT_FALSE(SameFile(target, backup));
        EXPECT_EQ(TTempDir::Read(victim), "keep");
        struct stat st;
        EXPECT_NE(::lstat((backup + ".new").c_str(), &st), 0);
    }
}

TEST(FileOps, FolderLockHasOneHolderAtATime) {
    TTempDir dir;
    ASSERT_EQ(::mkdir((dir / "cfg").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("cfg", (dir / "link").c_str()), 0);
    // Held by pointer so that the lock can be released in the middle of the test, while the other
    // lock objects live on.
    auto first = std::make_unique<TFolderLock>();
    ASSERT_EQ(first->Acquire(dir / "cfg", 0), 0);
    TFolderLock second;
    EXPECT_EQ(second.Acquire(dir / "link/", 50), EWOULDBLOCK) << "the same folder through a link";
    TFolderLock other;
    // A lock covers just the folder named: the parent can be taken while cfg inside it is still
    // held.
    EXPECT_EQ(other.Acquire(dir.Path(), 0), 0);
    TFolderLock none;
    EXPECT_EQ(none.Acquire(dir / "missing", 0), ENOENT);
    // Destroying the holder frees the folder, and second, whose earlier attempt failed, can then
    // be used again for the same path.
    first.reset();
    EXPECT_EQ(second.Acquire(dir / "link/", 0), 0);
}

TEST(FileOps, ReplaceFileContentsKeepsModeAndLink) {
    TTempDir dir;
    const std::string real = dir.Write("real.ini", "old");
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("real.ini", (dir / "link.ini").c_str()), 0);
    EXPECT_EQ(ReplaceFileContents(dir / "link.ini", "new"), 0);
    EXPECT_EQ(TTempDir::Read(real), "new");
    struct stat st;
    // The link has to survive as a link, with the new text in the file it points to. Renaming a
    // new file over link.ini would leave a regular file there and the old text in real.ini.
    ASSERT_EQ(::lstat((dir / "link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions, which must still be the 0600 set
    // before the replacement.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

} // namespace
