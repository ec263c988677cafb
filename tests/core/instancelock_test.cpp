// One running Marlix per settings file: who holds the name, and the request to present a window.
// Needs a temporary folder; asks from a second thread while the test's thread answers.
#include "platform/InstanceLock.hpp"
#include "tests/support/TempDir.hpp"

#include <atomic>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using TResult = TInstanceLock::TResult;

TEST(InstanceLock, OneHolderPerSettingsFileUntilItEnds) {
    TTempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    auto first = std::make_unique<TInstanceLock>(dir / "marlix.ini");
    EXPECT_EQ(first->Acquire(), TResult::Taken);
    EXPECT_EQ(first->Acquire(), TResult::Taken) << "held already";
    // The same file spelled another way, and a file that does not exist yet.
    TInstanceLock second(dir / "./marlix.ini");
    EXPECT_EQ(second.Acquire(), TResult::Busy);
    TInstanceLock other(dir / "other.ini");
    EXPECT_EQ(other.Acquire(), TResult::Taken);
    first.reset();
    EXPECT_EQ(second.Acquire(), TResult::Taken);
}

// A settings file reached through a link is the file it names: work/marlix.ini linked to the
// per-user one must not give a second window on the same favourites.
TEST(InstanceLock, ALinkedSettingsFileSharesItsTargetsLock) {
    TTempDir dir;
    std::filesystem::create_directories(dir / "home/.marlix");
    std::filesystem::create_directories(dir / "work");
    std::filesystem::create_directories(dir / "other");
    const std::string real = dir / "home/.marlix/marlix.ini";
    struct TCase {
        const char* what;
        bool targetExists;
        std::string linkText; // the link at work/marlix.ini
        std::string hop;      // when set, a second link other/hop.ini -> this, which work/ names
    };
    const TCase cases[] = {
        {"absolute link", true, real, ""},
        {"relative link", true, "../home/.marlix/marlix.ini", ""},
        {"no settings file yet", false, real, ""},
        {"two links in a chain", true, "../other/hop.ini", "../home/.marlix/marlix.ini"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(real);
        std::filesystem::remove(dir / "work/marlix.ini");
        std::filesystem::remove(dir / "other/hop.ini");
        if (c.targetExists)
            dir.Write("home/.marlix/marlix.ini", "[General]\n");
        std::filesystem::create_symlink(c.linkText, dir / "work/marlix.ini");
        if (!c.hop.empty())
            std::filesystem::create_symlink(c.hop, dir / "other/hop.ini");
        for (bool linkFirst : {false, true}) {
            auto first = std::make_unique<TInstanceLock>(linkFirst ? dir / "work/marlix.ini" : real);
            ASSERT_EQ(first->Acquire(), TResult::Taken);
            TInstanceLock second(linkFirst ? real : dir / "work/marlix.ini");
            EXPECT_EQ(second.Acquire(), TResult::Busy) << "link first: " << linkFirst;
        }
    }
}

// Asks from another thread, as a second process would, while this one answers what comes when
// serve is set, as the event loop does.
bool Ask(TInstanceLock& asker, TInstanceLock& holder, const std::string& id, int timeoutMs,
         const std::function<bool(const std::string&)>* serve) {
    std::atomic<bool> done{false};
    bool answer = false;
    std::thread t([&] {
        answer = asker.AskToPresent(id, timeoutMs);
        done = true;
    });
    while (!done) {
        pollfd p{holder.ListeningFd(), POLLIN, 0};
        if (serve && ::poll(&p, 1, 10) > 0)
            holder.AnswerRequest(*serve);
    }
    t.join();
    return answer;
}

TEST(InstanceLock, TheHolderPresentsOnRequestWhileItServes) {
    TTempDir dir;
    TInstanceLock holder(dir / "marlix.ini");
    ASSERT_EQ(holder.Acquire(), TResult::Taken);
    ASSERT_GE(holder.ListeningFd(), 0);
    TInstanceLock asker(dir / "marlix.ini");
    ASSERT_EQ(asker.Acquire(), TResult::Busy);

    std::vector<std::string> asked;
    bool canPresent = true;
    const std::function<bool(const std::string&)> serve = [&](const std::string& id) {
        asked.push_back(id);
        return canPresent;
    };
    EXPECT_FALSE(Ask(asker, holder, "early", 300, nullptr)) << "holds the name, not serving yet";
    EXPECT_TRUE(Ask(asker, holder, "launcher-42_TIME123", 2000, &serve));
    EXPECT_TRUE(Ask(asker, holder, "", 2000, &serve));
    canPresent = false;
    EXPECT_FALSE(Ask(asker, holder, "x", 2000, &serve)) << "nothing to present";
    // The early request, whose asker gave up, was never put to present.
    EXPECT_EQ(asked, (std::vector<std::string>{"launcher-42_TIME123", "", "x"}));

    EXPECT_FALSE(Ask(asker, holder, "late", 300, nullptr)) << "closing: no more answers";
    EXPECT_EQ(asker.Acquire(), TResult::Busy) << "the name stays held until the holder ends";
}

} // namespace
