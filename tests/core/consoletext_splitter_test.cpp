// The console splitter, which takes runs of ordinary bytes at once, against the byte-by-byte one
// it replaced (tests/support/ReferenceSplitter.hpp) over the config corpus: the fuzz inputs, the
// fixtures and the genuine game file, through readers of several buffer sizes. Needs nothing.
#include "gamecfg/ConsoleText.hpp"
#include "platform/TextFile.hpp"
#include "tests/support/ReferenceSplitter.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> Corpus() {
    std::vector<std::string> files;
    for (const std::string dir : {MARLIX_SOURCE_DIR "/tests/fuzz/corpus/nameline",
                                  MARLIX_SOURCE_DIR "/tests/fuzz/corpus/rewrite",
                                  MARLIX_SOURCE_DIR "/tests/fixtures"}) {
        DIR* d = ::opendir(dir.c_str());
        if (!d)
            continue;
        while (const dirent* e = ::readdir(d))
            if (e->d_type == DT_REG)
                files.push_back(dir + "/" + e->d_name);
        ::closedir(d);
    }
    return files;
}

struct TSplit {
    std::vector<std::string> commands; // text, tail and the states after each, in one string
    bool stoppedAtNul = false;
    bool operator==(const TSplit& o) const {
        return commands == o.commands && stoppedAtNul == o.stoppedAtNul;
    }
};

template <class TSplitter> TSplit Split(const std::string& path, std::size_t bufferSize) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    TLineReader reader(fd, bufferSize);
    TSplitter split(reader);
    TSplit result;
    std::string text;
    std::string tail;
    while (split.Next(text, tail))
        result.commands.push_back(text + '|' + tail + '|' + char('0' + split.Cut()) +
                                  char('0' + split.InComment()) + char('0' + split.QuoteOpen()) +
                                  char('0' + split.StartedInComment()));
    result.stoppedAtNul = split.StoppedAtNul();
    ::close(fd);
    return result;
}

TEST(CommandSplitter, SplitsTheCorpusAsTheByteByByteSplitterDid) {
    const std::vector<std::string> files = Corpus();
    ASSERT_GT(files.size(), 100u);
    for (const std::string& file : files) {
        for (const std::size_t bufferSize : {std::size_t(1), std::size_t(7), std::size_t(64 * 1024)}) {
            SCOPED_TRACE(file + " through a buffer of " + std::to_string(bufferSize));
            EXPECT_TRUE(Split<TCommandSplitter>(file, bufferSize) ==
                        Split<reference::TSplitter<TLineReader>>(file, bufferSize));
        }
    }
}

} // namespace
