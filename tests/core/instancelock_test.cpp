// One running Marlix per settings file: who holds the lock, and the request to present a window.
// Needs a temporary folder; asks from a second thread while the test's thread answers. The
// namespace cases fork a child that enters new network and mount namespaces (root, or a kernel
// that lets the user make them; skipped where it refuses).
#include "platform/InstanceLock.hpp"
#include "tests/support/TempDir.hpp"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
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

// How a child process sees the test's folder: entered namespaces, and for a mount namespace the
// folder `from` bound over `to` (read-only when asked).
struct TView {
    int namespaces = 0; // CLONE_NEWNET, CLONE_NEWNS
    std::string from, to;
    bool readOnly = false;
};

constexpr int kRefused = 77; // the kernel would not make the namespace or the mount

bool EnterView(const TView& view) {
    if (view.namespaces && ::unshare(view.namespaces) != 0)
        return false;
    if (view.to.empty())
        return true;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(view.from.c_str(), view.to.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return false;
    return !view.readOnly || ::mount(nullptr, view.to.c_str(), nullptr,
                                     MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// Runs body in a child that sees the folder through view; its exit status is body's, or
// kRefused. The child ends with _exit: nothing of the test's state runs twice.
int InChild(const TView& view, const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(EnterView(view) ? body() : kRefused);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int AsStatus(TResult r) {
    return static_cast<int>(r);
}

// A second Marlix reaching the same settings file another way, while the first holds it: in
// another network namespace (where the first's abstract socket does not exist), through HOME
// bind-mounted at another path, and through a read-only view of it as a sandbox gives. Each child
// must find the file taken, yet can take the lock of another file there. Without a settings
// folder only the socket guards, in one network namespace, but whatever path leads there.
TEST(InstanceLock, OneHolderPerSettingsFileInEveryNamespaceTheUserCanMake) {
    TTempDir dir;
    dir.Write("home/.marlix/marlix.ini", "[General]\n");
    std::filesystem::create_directories(dir / "bound");
    TInstanceLock first(dir / "home/.marlix/marlix.ini");
    ASSERT_EQ(first.Acquire(), TResult::Taken);
    TInstanceLock firstWithoutFolder(dir / "home/none/marlix.ini");
    ASSERT_EQ(firstWithoutFolder.Acquire(), TResult::Taken);
    EXPECT_NE(firstWithoutFolder.LockError(), 0);
    struct TCase {
        const char* what;
        TView view;
        std::string seen; // HOME as the child names it
        std::string folder = ".marlix";
    };
    const std::string home = dir / "home", bound = dir / "bound";
    const TCase cases[] = {
        {"another network namespace", {CLONE_NEWNET, "", "", false}, home},
        {"HOME bind-mounted elsewhere", {CLONE_NEWNS, home, bound, false}, bound},
        {"both", {CLONE_NEWNET | CLONE_NEWNS, home, bound, false}, bound},
        {"a read-only view in a sandbox", {CLONE_NEWNET | CLONE_NEWNS, home, bound, true}, bound},
        {"no settings folder, HOME bind-mounted elsewhere", {CLONE_NEWNS, home, bound, false},
         bound, "none"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int got = InChild(c.view, [&] {
            TInstanceLock same(c.seen + "/" + c.folder + "/marlix.ini");
            TInstanceLock other(c.seen + "/" + c.folder + "/other.ini");
            const TResult r = same.Acquire();
            if (r != TResult::Busy)
                return AsStatus(r);
            return other.Acquire() == TResult::Taken ? 100 : 101;
        });
        if (got == kRefused) {
            std::cout << "skipped " << c.what << ": the kernel refused the namespace\n";
            continue;
        }
        EXPECT_EQ(got, 100) << "0 = Taken beside the first, 1 = Busy, 2 = Unavailable, "
                               "101 = no other lock either";
    }
}

// A folder this process cannot write to: no lock file can be made there, and none is left.
// When one exists (made by an earlier start), it is used; else the settings file itself, which
// no save can replace there; without a settings file the socket is the lock, and says why. A
// start that can write there while such a start holds the settings file finds it taken too.
TEST(InstanceLock, AReadOnlyFolderLocksWithoutMakingAFile) {
    TTempDir dir;
    dir.Write("rw/with/marlix.ini", "[General]\n");
    dir.Write("rw/both/marlix.ini", "[General]\n");
    std::filesystem::create_directories(dir / "rw/without");
    std::filesystem::create_directories(dir / "ro");
    const std::string rw = dir / "rw", ro = dir / "ro";
    const int got = InChild({CLONE_NEWNS, rw, ro, true}, [&] {
        int bad = 0;
        for (const char* sub : {"/with/marlix.ini", "/without/marlix.ini"}) {
            const std::string path = ro + sub;
            auto first = std::make_unique<TInstanceLock>(path);
            TInstanceLock second(path);
            bad = bad * 4 + (first->Acquire() != TResult::Taken) +
                  2 * (second.Acquire() != TResult::Busy);
            const bool noted = first->LockError() != 0;
            first.reset();
            bad = bad * 4 + (second.Acquire() != TResult::Taken) +
                  2 * (noted != (std::string(sub) == "/without/marlix.ini"));
        }
        // From another network namespace, so that the socket cannot tell.
        TInstanceLock readOnly(ro + "/both/marlix.ini");
        const bool taken = readOnly.Acquire() == TResult::Taken;
        const int writable = InChild({CLONE_NEWNET, "", "", false}, [&] {
            return AsStatus(TInstanceLock(rw + "/both/marlix.ini").Acquire());
        });
        return bad * 4 + !taken + 2 * (writable != AsStatus(TResult::Busy));
    });
    if (got == kRefused)
        GTEST_SKIP() << "the kernel refused a read-only bind mount";
    EXPECT_EQ(got, 0) << "bits, two per step: taken, busy; taken again, noted; the same for a "
                         "folder without settings; then a writable view finds the file taken";
    EXPECT_FALSE(std::filesystem::exists(dir / "rw/with/marlix.ini.lock"));
    EXPECT_FALSE(std::filesystem::exists(dir / "rw/without/marlix.ini.lock"));
}

// The lock file stays beside the settings file, empty and private, and another start uses it;
// one at that name that is no plain file of its own (a link, a folder) is not followed or used.
TEST(InstanceLock, TheLockFileStaysBesideTheSettingsFile) {
    TTempDir dir;
    dir.Write("a/marlix.ini", "[General]\n");
    {
        TInstanceLock first(dir / "a/marlix.ini");
        ASSERT_EQ(first.Acquire(), TResult::Taken);
        EXPECT_EQ(first.LockError(), 0);
    }
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "a/marlix.ini.lock").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);

    dir.Write("b/marlix.ini", "[General]\n");
    dir.Write("elsewhere", "");
    std::filesystem::create_symlink(dir / "elsewhere", dir / "b/marlix.ini.lock");
    std::filesystem::create_directories(dir / "c/marlix.ini.lock");
    for (const char* sub : {"b", "c"}) {
        SCOPED_TRACE(sub);
        TInstanceLock first(dir / (std::string(sub) + "/marlix.ini"));
        TInstanceLock second(dir / (std::string(sub) + "/marlix.ini"));
        EXPECT_EQ(first.Acquire(), TResult::Taken);
        EXPECT_NE(first.LockError(), 0) << "said on standard error";
        EXPECT_EQ(second.Acquire(), TResult::Busy);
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
