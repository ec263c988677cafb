// A temporary file removes itself unless it was renamed into place. Needs a temporary folder.
#include "platform/FileOps.hpp"
#include "platform/TempFile.hpp"
#include "tests/support/TempDir.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

TEST(TempFile, EndsAtTheTargetOnlyWhenCommitted) {
    enum class TEnd { Dropped, Replacing, NotReplacing };
    const struct {
        const char* what;
        std::optional<std::string> old; // the target's content before, if it exists
        TEnd end;
        int err;
        std::string after; // the target's content after ("" when it does not exist)
    } cases[] = {
        {"dropped", "old", TEnd::Dropped, 0, "old"},
        {"committed over a file", "old", TEnd::Replacing, 0, "new"},
        {"committed where nothing is", std::nullopt, TEnd::NotReplacing, 0, "new"},
        {"kept from a file that appeared meanwhile", "appeared", TEnd::NotReplacing, EEXIST,
         "appeared"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTempDir dir;
        const std::string target = dir / "cfg";
        if (c.old)
            dir.Write("cfg", *c.old);
        {
            TTempFile temp;
            ASSERT_EQ(temp.Create(dir / "temp.new", 0600), 0);
            ASSERT_EQ(WriteAll(temp.Fd(), "new", 3), 0);
            ASSERT_EQ(temp.Finish(), 0);
            if (c.end != TEnd::Dropped) {
                EXPECT_EQ(temp.Commit(target, c.end == TEnd::Replacing), c.err);
            }
        }
        EXPECT_EQ(TTempDir::Read(target), c.after);
        EXPECT_NE(::access((dir / "temp.new").c_str(), F_OK), 0) << "the temporary file stayed";
    }
}

} // namespace
