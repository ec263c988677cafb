// Fuzzes the console splitter that scans runs of ordinary bytes against the byte-by-byte one it
// replaced (tests/support/ReferenceSplitter.hpp): the same commands, tails and states, over a
// reader whose buffer size the first byte gives, and over a string.
#include "gamecfg/ConsoleText.hpp"
#include "platform/TextFile.hpp"
#include "tests/fuzz/FuzzSupport.hpp"
#include "tests/support/ReferenceSplitter.hpp"

#include <cstdint>

namespace {

// Runs two splitters side by side over equal input and aborts at the first difference. The fuzz
// entry does this twice, over in-memory files and then over strings, and Compare steps both
// splitters together until they end.
void Check(bool ok, const char* what) {
    Require(ok, "splitter_fuzz", what);
}

template <class TFast, class TOld> void Compare(TFast& fast, TOld& old) {
    std::string text;
    std::string tail;
    std::string oldText;
    std::string oldTail;
    for (;;) {
        // Both splitters step before anything is judged, so if one ends early the check fails here
        // and stale text is never compared.
        const bool more = fast.Next(text, tail);
        Check(more == old.Next(oldText, oldTail), "the same number of commands");
        if (!more)
            break;
        Check(text == oldText && tail == oldTail, "the same command and tail");
        Check(fast.Cut() == old.Cut() && fast.InComment() == old.InComment() &&
                  fast.QuoteOpen() == old.QuoteOpen() &&
                  fast.StartedInComment() == old.StartedInComment(),
              "the same state after the command");
    }
    // With no command at all, as for empty input, this is the only state compared.
    Check(fast.StoppedAtNul() == old.StoppedAtNul() && fast.InComment() == old.InComment(),
          "the same state at the end");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t bufferSize = 1 + data[0] % 70;
    const int fd = MemFile(input);
    // Each reader moves its own file's offset, so the two cannot share a descriptor.
    const int oldFd = MemFile(input);
    TLineReader reader(fd, bufferSize);
    TLineReader oldReader(oldFd, bufferSize);
    TCommandSplitter fast(reader);
    reference::TSplitter<TLineReader> old(oldReader);
    Compare(fast, old);
    ::close(fd);
    ::close(oldFd);

    // The top bit also counts in the buffer size above: 0x80 gives size 59 and a start inside a
    // comment.
    const bool inComment = data[0] & 0x80;
    TStringBytes bytes(input);
    TStringBytes oldBytes(input);
    TBasicCommandSplitter<TStringBytes> fromString(bytes, inComment);
    reference::TSplitter<TStringBytes> oldFromString(oldBytes, inComment);
    Compare(fromString, oldFromString);
    return 0;
}
