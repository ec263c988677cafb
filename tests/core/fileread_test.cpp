// Reading a regular file whole within a bound, and what every other kind of entry gives. Needs a
// temporary folder and mkfifo.
#include "platform/FileRead.hpp"
#include "tests/support/TempDir.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

TEST(ReadRegularFile, GivesTheBytesOrSaysWhyNot) {
    TTempDir dir;
    // The explicit length of 5 keeps the NUL and the byte after it; built from the literal alone,
    // the string would end after 3 bytes.
    const std::string bytes("a\r\n\0\xff", 5);
    dir.Write("file", bytes);
    dir.Write("empty", "");
    dir.Write("folder/inside", "");
    // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would hang
    // the test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const struct {
        const char* what;
        std::string path;
        // The bound is inclusive: the 5 bytes pass with 5 and give EFBIG with 4.
        std::size_t maxBytes;
        int err;
        std::string read;
    } cases[] = {
        {"a file", dir / "file", 100, 0, bytes},
        {"a file of exactly the bound", dir / "file", bytes.size(), 0, bytes},
        {"an empty file", dir / "empty", 0, 0, ""},
        {"a file one byte past the bound", dir / "file", bytes.size() - 1, EFBIG, ""},
        {"nothing of that name", dir / "missing", 100, ENOENT, ""},
        {"a path through a file", dir / "file/x", 100, ENOTDIR, ""},
        {"a folder", dir / "folder", 100, EISDIR, ""},
        {"a FIFO, without blocking", dir / "fifo", 100, EINVAL, ""},
        {"a device", "/dev/zero", 100, EINVAL, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string read;
        EXPECT_EQ(ReadRegularFile(c.path, c.maxBytes, read), c.err);
        // After an error the string's content is left unchecked, so the empty read values of those
        // cases claim nothing.
        if (c.err == 0) {
            EXPECT_EQ(read, c.read);
        }
    }
}

TEST(ReadRegularFile, AppendsToWhatTheStringHolds) {
    TTempDir dir;
    std::string read = "before:";
    // The bound of 5 covers just the file's bytes; the 7 already in the string do not count
    // against it.
    ASSERT_EQ(ReadRegularFile(dir.Write("f", "after"), 5, read), 0);
    EXPECT_EQ(read, "before:after");
}

TEST(OpenForReading, LetsAFolderThroughThatOpenRegularFileRefuses) {
    TTempDir dir;
    dir.Write("folder/inside", "");
    TUniqueFd fd;
    struct stat st;
    ASSERT_EQ(OpenForReading(dir / "folder", fd, st), 0);
    EXPECT_TRUE(fd.IsOpen());
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // fd still holds the folder from the call before, so the refusal must also leave it closed.
    EXPECT_EQ(OpenRegularFile(dir / "folder", fd, st), EISDIR);
    EXPECT_FALSE(fd.IsOpen());
}

} // namespace
