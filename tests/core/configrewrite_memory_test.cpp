// Peak memory of reading the name and of a save, for a config that is one line of 100 MB. Each run
// happens in a child process, whose peak resident size getrusage reports. Needs a temporary folder
// with room for 200 MB.
#include "common/uCommon.hpp"
#include "gamecfg/ConfigRewrite.hpp"
#include "gamecfg/NameLine.hpp"
#include "tests/support/MessageRecorder.hpp"
#include "tests/support/TempDir.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr long MemoryLimitKiB = 64 * 1024;

// A config of one line of size bytes, then tail; written in pieces, so the test itself stays small.
std::string WriteBigConfig(const TTempDir& dir, std::size_t size, const std::string& tail) {
    const std::string path = dir / "q3config.cfg";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    const std::string piece(1 << 20, 'x');
    for (std::size_t done = 0; done < size; done += piece.size())
        std::fwrite(piece.data(), 1, std::min(piece.size(), size - done), f);
    std::fputs(tail.c_str(), f);
    std::fclose(f);
    return path;
}

// Runs job in a child; its exit status is job's result. Gives the child's peak resident size in
// KiB, or -1 when it did not exit normally.
long PeakKiBOfChild(const std::function<int()>& job, int& status) {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(job());
    int wstatus = 0;
    struct rusage usage;
    if (pid < 0 || ::wait4(pid, &wstatus, 0, &usage) != pid || !WIFEXITED(wstatus))
        return -1;
    status = WEXITSTATUS(wstatus);
    return usage.ru_maxrss;
}

TEST(ConfigMemory, OneLineOf100MegabytesIsReadAndSavedInLittleMemory) {
    TTempDir dir;
    const std::string path = WriteBigConfig(dir, 100u << 20, ";seta name \"Far\"\n");
    int status = -1;
    const long readKiB = PeakKiBOfChild(
        [&] {
            std::string name;
            return ReadNameFromFile(path, name) && name == "Far" ? 0 : 1;
        },
        status);
    EXPECT_EQ(status, 0) << "the name after the long line was not read";
    EXPECT_GT(readKiB, 0);
    EXPECT_LT(readKiB, MemoryLimitKiB);
    RecordProperty("read_peak_kib", static_cast<int>(readKiB));

    status = -1;
    const long saveKiB = PeakKiBOfChild(
        [&] {
            TMessageRecorder boxes;
            return SaveNameToConfig(path, "Near").Ok() && boxes.boxes.empty() ? 0 : 1;
        },
        status);
    EXPECT_EQ(status, 0);
    EXPECT_GT(saveKiB, 0);
    EXPECT_LT(saveKiB, MemoryLimitKiB);
    RecordProperty("save_peak_kib", static_cast<int>(saveKiB));
    std::string name;
    EXPECT_TRUE(ReadNameFromFile(path, name));
    EXPECT_EQ(name, "Near");
}

} // namespace
