// A descriptor closes itself when it goes. Needs /dev/null.
#include "platform/UniqueFd.hpp"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Moves an open descriptor between two owners in an inner block, using fcntl to see that it stays
// open through the move and is closed once the block ends.
TEST(UniqueFd, ClosesWhenItGoesAndHandsOverOnMove) {
    const int raw = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(raw, 0);
    {
        TUniqueFd first(raw);
        TUniqueFd second(std::move(first));
        EXPECT_FALSE(first.IsOpen());
        EXPECT_EQ(second.Get(), raw);
        EXPECT_NE(::fcntl(raw, F_GETFD), -1);
    }
    EXPECT_EQ(::fcntl(raw, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);
}

} // namespace
