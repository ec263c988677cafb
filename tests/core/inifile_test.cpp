// The INI reader and writer: lookups in hand-edited files, the exact bytes of rewrites, the round
// trip of every value, and the file edge. The file tests need a temporary folder.
#include "platform/IniFile.hpp"
#include "tests/support/TempDir.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;

// The default handed to string lookups. No test text holds it as a value, so getting it back means
// that no entry was found. That differs from an entry with an empty value: "Name=" must give ""
// and not this.
const std::string kDef = "<default>";

// Takes the text through SetText instead of from a file, so tests built on this need no temporary
// folder and none of them calls UpdateFile.
TIniFile Parse(const std::string& text) {
    TIniFile ini("");
    ini.SetText(text);
    return ini;
}

// file and expected are std::string because some cases hold NUL bytes, written with the s suffix
// so that the literal is not cut at the first one. section and key are plain C strings and cannot
// hold a NUL.
struct LookupCase {
    const char* what;
    std::string file;
    const char* section;
    const char* key;
    std::string expected; // kDef when the lookup must give the default
};

// Two pairs of cases guard the letter folding. '[' and '{' differ by 0x20, just as 'A' and 'a' do,
// and so do the bytes 0xC4 and 0xE4. A fold that merely set that bit would make "k[" answer to
// "k{", so only the range A-Z may be folded.
TEST(IniFile, LookupsInHandEditedFiles) {
    // 102400 bytes, used twice: once to show that the value comes back whole, once to show that
    // the line after it is still found. A reader with a fixed line buffer would fail one or the
    // other.
    const std::string longValue(100 * 1024, 'x');
    const LookupCase cases[] = {
        {"CR-only line ends", "[General]\rName=a\rOAConfigFile=b\r", "General", "OAConfigFile",
         "b"},
        {"CR LF and empty lines", "[General]\r\n\r\n\r\nName=a\r\n", "General", "Name", "a"},
        {"mixed ends", "[General]\nA=1\r\rName=c\r\n", "General", "Name", "c"},
        {"byte-order mark before the first header", "\xEF\xBB\xBF[General]\nName=bom\n", "General",
         "Name", "bom"},
        {"NUL inside a value", "[General]\nName=a\0b\n"s, "General", "Name", "a\0b"s},
        {"NUL at the ends is trimmed", "[General]\nName=\0x\0\n"s, "General", "Name", "x"},
        {"100 KB line", "[General]\nName=" + longValue + "\nNext=1\n", "General", "Name",
         longValue},
        {"line after a 100 KB line", "[General]\nName=" + longValue + "\nNext=1\n", "General",
         "Next", "1"},
        {"duplicate section: first counts", "[General]\nName=first\n[general]\nName=second\n",
         "General", "Name", "first"},
        {"key only in the later duplicate section", "[General]\nA=1\n[General]\nOnly=2\n",
         "General", "Only", kDef},
        {"duplicate key: first counts", "[General]\nName=first\nNAME=second\n", "General", "Name",
         "first"},
        {"case of A-Z ignored, blanks trimmed", "[general]\n  NAME \t=   Rocket  \n", "General",
         "Name", "Rocket"},
        {"only A-Z fold, not [ and {", "[General]\nk[=1\n", "General", "k{", kDef},
        {"case of bytes above 127 kept", "[\xC4]\nk=1\n", "\xE4", "k", kDef},
        {"[ General ] is another section", "[ General ]\nName=x\n", "General", "Name", kDef},
        {"[ General ] found by its own name", "[ General ]\nName=x\n", " General ", "Name", "x"},
        {"quoted value keeps inner blanks", "[General]\nName=\"  Blue Rocket  \"\n", "General",
         "Name", "  Blue Rocket  "},
        {"single quotes", "[General]\nName='x'\n", "General", "Name", "x"},
        {"quotes that do not match", "[General]\nName=\"x'\n", "General", "Name", "\"x'"},
        {"one-character quote value", "[General]\nName=\"\n", "General", "Name", "\""},
        {"two quotes give the empty value", "[General]\nName=\"\"\n", "General", "Name", ""},
        {"only one pair stripped", "[General]\nName=\"\"x\"\"\n", "General", "Name", "\"x\""},
        {"empty value is not the default", "[General]\nName=\n", "General", "Name", ""},
        {"value holding =", "[General]\nName=a=b=\n", "General", "Name", "a=b="},
        {"empty key", "[General]\n=v\n", "General", "", "v"},
        {"comment is no entry", "[General]\n;Name=x\n", "General", "Name", kDef},
        {"# is no comment", "[General]\n#Name=x\n", "General", "#Name", "x"},
        {"header with blanks around it", "  [General]\t\nName=x\n", "General", "Name", "x"},
        {"trailing backslash joins nothing", "[General]\nName=ab\\\nNext=c\n", "General", "Name",
         "ab\\"},
        {"line after a trailing backslash", "[General]\nName=ab\\\nNext=c\n", "General", "Next",
         "c"},
        {"stray line in a section is no entry", "[General]\nName\nX=1\n", "General", "Name", kDef},
        {"pre-header entry without a comment", "Name=x\n[General]\nY=1\n", "General", "Name", kDef},
        {"header-less block after a leading comment", ";top\nName=x\n[General]\n", "", "Name",
         kDef},
        {"header-less block is not found under its comment", ";top\nName=x\n", ";top", "Name",
         kDef},
        {"missing section", "[General]\nName=x\n", "Favorites", "Count", kDef},
        {"empty file", "", "General", "Name", kDef},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case parses its own text, so the cases are independent and may stand in any order.
        EXPECT_EQ(Parse(c.file).ReadString(c.section, c.key, kDef), c.expected);
    }
}

// The default 99 is not among the numbers the cases parse, so a 99 means that the text was
// refused. A number must fill the whole value and fit an int: 2147483647 is read, 2147483648 gives
// the default instead of wrapping or being clamped. The lowest int is written as -2147483647 - 1
// because 2147483648 is itself no int.
TEST(IniFile, ReadsIntegersOrTheDefault) {
    const std::pair<const char*, int> cases[] = {
        {"3", 3},
        {"-12", -12},
        {"+5", 5},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 99},
        {"-2147483649", 99},
        {"\"4\"", 4},
        {"abc", 99},
        {"3x", 99},
        {"0x10", 99},
        {"3 4", 99},
        {"+-1", 99},
        {"-", 99},
        {"+", 99},
        {"", 99},
        {"\" 4\"", 99},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // The text passes through the whole parser, so quotes are stripped before the number is
        // read. "4" in quotes becomes 4, while a quoted " 4" keeps its blank and is therefore no
        // number.
        EXPECT_EQ(Parse("[F]\nCount="s + text + "\n").ReadInteger("F", "Count", 99), expected);
    }
    // A missing key gives the default as well, here a negative one so that its sign is checked
    // too.
    EXPECT_EQ(Parse("[F]\n").ReadInteger("F", "Count", -3), -3);
}

// The arguments of one WriteString call. An empty value stands for a removal, not for an entry
// with nothing after the equals sign.
struct Write {
    const char* section;
    const char* key;
    std::string value;
};

// The writes run in order on one object, so a later write meets what the earlier ones left. after
// is compared byte by byte, including the empty line before a section and the final line end.
struct WriteCase {
    const char* what;
    std::string before;
    std::vector<Write> writes;
    std::string after;
};

// The case in which a removal moves keys up guards against stale positions. From a=1, b=2, c=3,
// removing a puts b first and c second. The writes to c and then b must find them at their new
// places, and writing a again appends it, which gives b=y, c=x, a=z.
TEST(IniFile, WriteSequencesGiveExactFiles) {
    const WriteCase cases[] = {
        {"first run",
         "",
         {{"General", "Name", "^1Red^7Rocket"},
          {"General", "OAConfigFile", "/home/user/.openarena/baseoa/q3config.cfg"},
          {"Favorites", "Count", "2"},
          {"Favorites", "1", "^4Blue"},
          {"Favorites", "2", "Frag^3Master"}},
         "[General]\nName=^1Red^7Rocket\nOAConfigFile=/home/user/.openarena/baseoa/q3config.cfg\n"
         "\n[Favorites]\nCount=2\n1=^4Blue\n2=Frag^3Master\n"},
        {"in place, key keeps its case and position",
         "[general]\nNAME = old\nOther=1\n",
         {{"General", "Name", "new"}},
         "[general]\nNAME=new\nOther=1\n"},
        {"appended at the end of its section, after comments",
         "[General]\nName=a\n;tail\n[Favorites]\nCount=0\n",
         {{"General", "X", "1"}},
         "[General]\nName=a\n;tail\nX=1\n\n[Favorites]\nCount=0\n"},
        {"new section at the end", "[A]\nk=v\n", {{"B", "x", "1"}}, "[A]\nk=v\n\n[B]\nx=1\n"},
        {"empty value removes the key, the section stays",
         "[General]\nName=a\n",
         {{"General", "Name", ""}},
         "[General]\n"},
        {"empty value adds nothing", "", {{"General", "Name", ""}}, ""},
        {"removes only the first duplicate",
         "[General]\nName=a\nName=b\n",
         {{"General", "Name", ""}},
         "[General]\nName=b\n"},
        {"later duplicates untouched",
         "[General]\nName=a\n[GENERAL]\nName=b\n",
         {{"General", "Name", "c"}},
         "[General]\nName=c\n\n[GENERAL]\nName=b\n"},
        {"[ General ] is another section",
         "[ General ]\nName=x\n",
         {{"General", "Name", "y"}},
         "[ General ]\nName=x\n\n[General]\nName=y\n"},
        {"header-less block kept at the top, no empty line after it",
         "junk\n;top\n  stray  \nk = v\n[General]\nName=a\n",
         {{"General", "Name", "b"}},
         ";top\nstray\nk = v\n[General]\nName=b\n"},
        {"only a header-less block, then a new section",
         ";top\n",
         {{"General", "Name", "b"}},
         ";top\n[General]\nName=b\n"},
        {"pre-header lines without a comment disappear",
         "stray\nk=v\n[General]\n",
         {{"General", "Name", "b"}},
         "[General]\nName=b\n"},
        {"stray lines and comments stay in their places",
         "[General]\n\tgarbage line \n; note\nName=a\n",
         {{"General", "Name", "b"}},
         "[General]\ngarbage line\n; note\nName=b\n"},
        {"line ends, blank lines and blanks normalised",
         "[A]\r\n\r\n\r\n k = v \r\n\r\n[B]\r",
         {{"B", "x", "1"}},
         "[A]\nk=v\n\n[B]\nx=1\n"},
        {"empty section keeps its header", "[A]\n[B]\n", {}, "[A]\n\n[B]\n"},
        {"blank at an end is quoted", "", {{"G", "k", " padded "}}, "[G]\nk=\" padded \"\n"},
        {"quotes at the ends are quoted", "", {{"G", "k", "\"q\""}}, "[G]\nk=\"\"q\"\"\n"},
        {"lone quote is quoted", "", {{"G", "k", "'"}}, "[G]\nk=\"'\"\n"},
        {"inner quotes and blanks stay bare", "", {{"G", "k", "a \"b\" c"}}, "[G]\nk=a \"b\" c\n"},
        {"key beginning with [ and value ending in ] would read as a header",
         "[G]\n[k=1\n",
         {{"G", "[k", "v]"}},
         "[G]\n[k=\"v]\"\n"},
        {"a line break is refused, not cut", "", {{"G", "k", "a\rb\nc"}}, ""},
        {"a refused value leaves the old one", "[G]\nk=1\n", {{"G", "k", "\nx"}}, "[G]\nk=1\n"},
        {"a removal moves the later keys up",
         "[G]\na=1\nb=2\nc=3\n",
         {{"G", "a", ""}, {"G", "c", "x"}, {"G", "b", "y"}, {"G", "a", "z"}},
         "[G]\nb=y\nc=x\na=z\n"},
        {"after removing the first duplicate the second counts",
         "[G]\nk=1\nk=2\n",
         {{"G", "k", ""}, {"G", "K", "3"}},
         "[G]\nk=3\n"},
        {"what was just added is found, in any case",
         "",
         {{"A", "x", "1"}, {"a", "X", "2"}, {"a", "y", "3"}},
         "[A]\nx=2\ny=3\n"},
        {"an injected header is refused with its value",
         "[G]\nk=1\n",
         {{"G", "k", "x\n[G]\nk=evil"}, {"G", "j", "2"}},
         "[G]\nk=1\nj=2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TIniFile ini = Parse(c.before);
        // The result of WriteString is not looked at here. A refused value shows only by leaving
        // the text as it was, and writes after it in the same sequence still count, as with j=2
        // after the injected header.
        for (const auto& w : c.writes)
            ini.WriteString(w.section, w.key, w.value);
        EXPECT_EQ(ini.Text(), c.after);
    }
}

// Every section of the name goes, whatever its case, with its comments; the rest stays, and the
// index of the sections after it follows.
TEST(IniFile, ErasingASectionTakesEveryOneOfThatName) {
    // The name occurs as "Gone" and as "GONE", one before and one after B. Erasing must therefore
    // both move B to an earlier place and go on to the end of the list.
    TIniFile ini = Parse(";top\nk=v\n[A]\nx=1\n[Gone]\n;c\ny=2\n[B]\nz=3\n[GONE]\nw=4\n");
    ini.EraseSection("gone");
    EXPECT_EQ(ini.ReadString("B", "z", kDef), "3");
    // With every old section of the name gone, this write has to create a new one at the end. An
    // index that still knew the erased section would put the entry in the wrong place or lose it.
    ini.WriteString("Gone", "n", "5");
    ini.WriteString("B", "z", "6");
    EXPECT_EQ(ini.Text(), ";top\nk=v\n[A]\nx=1\n\n[B]\nz=6\n\n[Gone]\nn=5\n");
    // Neither a name that no section bears nor the empty name may take a named section away. The
    // list checked below leaves out the header-less block, so it says nothing about that one.
    ini.EraseSection("nowhere");
    ini.EraseSection("");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "B", "Gone"}));
}

// The settings file must never keep part of a value: a refused write is named, and nothing
// reaches the disk after it.
TEST(IniFile, ARefusedWriteKeepsTheFileAsItWas) {
    TTempDir tmp;
    const std::string path = tmp.Write("marlix.ini", "[General]\nName=Old\n");
    TIniFile ini(path);
    // This write is valid and accepted, yet it must not reach the disk either: one refused value
    // stops the whole save, not just its own entry.
    EXPECT_TRUE(ini.WriteString("Favorites", "1", "Ace"));
    EXPECT_FALSE(ini.Refused());
    EXPECT_FALSE(ini.WriteString("General", "Name", "Pro\nGamer"));
    EXPECT_FALSE(ini.WriteString("General", "OAConfigFile", "a\rb"));
    ASSERT_TRUE(ini.Refused());
    // Two writes were refused, and the first is the one kept: the key is Name, not OAConfigFile.
    EXPECT_EQ(ini.Refused()->section, "General");
    EXPECT_EQ(ini.Refused()->key, "Name");
    EXPECT_EQ(ini.UpdateFile(), EINVAL);
    EXPECT_EQ(TTempDir::Read(path), "[General]\nName=Old\n");
    EXPECT_FALSE(TIniFile::CanHold("a\nb"));
    // Only line breaks make a value impossible to store. A NUL is held like any other byte, which
    // the s suffix lets the test pass on.
    EXPECT_TRUE(TIniFile::CanHold("a\0b"s));
}

TEST(IniFile, WritesIntegersInDecimal) {
    TIniFile ini = Parse("");
    ini.WriteInteger("F", "Count", -5);
    ini.WriteInteger("F", "Max", 2147483647);
    // Zero must be written as "0". It must not be treated like the empty value, which would remove
    // the key or add nothing.
    ini.WriteInteger("F", "Zero", 0);
    EXPECT_EQ(ini.Text(), "[F]\nCount=-5\nMax=2147483647\nZero=0\n");
}

TEST(IniFile, ListsSectionsAndKeys) {
    const TIniFile ini = Parse(";top\nk=v\n[A]\nx=1\n;c\nstray\nX=2\n[b]\n[a]\ny=3\n");
    // Headers are listed in file order with their own spelling, so "A" and "a" both appear
    // although lookups treat them as one name. The block before the first header is not listed.
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "b", "a"}));
    // The name matches [A], the first section regardless of case, so y from the later [a] is
    // missing. Duplicate keys are each listed as spelled, while the comment and the stray line are
    // left out.
    EXPECT_EQ(ini.ReadSection("a"), (std::vector<std::string>{"x", "X"}));
    EXPECT_TRUE(ini.ReadSection("missing").empty());
}

// Stores value beside an existing entry, rereads the rendered file and checks it comes back.
void ExpectRoundTrip(const std::string& value) {
    // The existing k makes the first write replace an entry in place, and the key "new" makes the
    // second append one, so both ways of writing are covered. The value must not be empty, since
    // that would remove k and the lookup would give kDef, and it must hold no line break, since
    // that would be refused.
    TIniFile ini = Parse("[G]\nk=old\n");
    ini.WriteString("G", "k", value);
    ini.WriteString("G", "new", value);
    TIniFile again = Parse(ini.Text());
    // A failing ASSERT leaves only this helper. The calling test goes on with its next value.
    ASSERT_EQ(again.ReadString("G", "k", kDef), value) << ini.Text();
    ASSERT_EQ(again.ReadString("G", "new", kDef), value) << ini.Text();
}

TEST(IniFile, EveryValueWithoutLineBreaksReadsBackUnchanged) {
    // Holds 254 byte values, all but CR and LF. The loops below try each alone and every ordered
    // pair, 254 + 254 * 254 = 64770 values, which covers every combination of first and last byte
    // that could call for quoting.
    std::vector<char> bytes;
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            bytes.push_back(static_cast<char>(b));
    }
    for (char a : bytes) {
        ExpectRoundTrip(std::string(1, a));
        for (char b : bytes)
            ExpectRoundTrip(std::string{a, b});
    }
    // Twelve bytes with a meaning to the parser or at the edge of one, tried in all 12 * 12 * 12 =
    // 1728 triples. Without the s suffix the string would end at the NUL, after the tab.
    const std::string tricky = " \t\0\"'=;[]\\a\x80"s;
    for (char a : tricky)
        for (char b : tricky)
            for (char c : tricky)
                ExpectRoundTrip(std::string{a, b, c});
    // The fixed seed repeats the same values on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<std::size_t> pick(0, bytes.size() - 1);
    // Starts at 1 because an empty value is a removal and could not be read back.
    std::uniform_int_distribution<int> length(1, 64);
    for (int i = 0; i < 5000; ++i) {
        std::string v;
        for (int n = length(rng); n > 0; --n)
            v += bytes[pick(rng)];
        ExpectRoundTrip(v);
    }
}

TEST(IniFile, ReadsWhatUpdateFileWrote) {
    TTempDir tmp;
    const std::string path = tmp / "marlix.ini";
    TIniFile ini(path);
    // The path does not exist yet. That counts as an empty file and not as a load error, which is
    // what makes a first run work.
    EXPECT_EQ(ini.LoadError(), 0);
    EXPECT_EQ(ini.ReadString("General", "Name", kDef), kDef);
    ini.WriteString("General", "Name", "  x\\");
    ASSERT_EQ(ini.UpdateFile(), 0);
    // The leading blanks force the quotes. The backslash is written once and does not escape the
    // closing quote after it, so reading strips the outer pair and keeps the backslash.
    EXPECT_EQ(TTempDir::Read(path), "[General]\nName=\"  x\\\"\n");
    EXPECT_EQ(TIniFile(path).ReadString("General", "Name", kDef), "  x\\");
}

// What is written reads back: a text of exactly the reading bound is written, one byte more is
// not, and the file stays as it was. TextSize counts the bytes Text gives.
TEST(IniFile, UpdateFileWritesNothingLargerThanReadingTakes) {
    TTempDir tmp;
    const std::string path = tmp.Write("marlix.ini", "[General]\nName=Old\n");
    for (const std::size_t over : {0u, 1u}) {
        SCOPED_TRACE(over);
        TIniFile ini(path);
        // A comment before the first header, then a section whose one value fills the file.
        ini.SetText("; c\n[G]\nk=v\n");
        // The size with a value of one byte: 4 + 4 + 4 = 12 for the three lines. The other 11
        // bytes stay when the value is replaced, so a value of kIniMaxFileSize - 12 + 1 bytes
        // brings the text to exactly the bound, and over adds the byte too many.
        const std::size_t fixed = ini.TextSize();
        ASSERT_EQ(fixed, ini.Text().size());
        ini.WriteString("G", "k", std::string(kIniMaxFileSize - fixed + 1 + over, 'v'));
        EXPECT_EQ(ini.TextSize(), kIniMaxFileSize + over);
        EXPECT_EQ(ini.TextSize(), ini.Text().size());
        // The round at the bound replaces the file, so it ends by putting the small one back. The
        // next round can then show that a refused save left it alone.
        if (over == 0) {
            ASSERT_EQ(ini.UpdateFile(), 0);
            EXPECT_EQ(TIniFile(path).LoadError(), 0);
            EXPECT_EQ(TTempDir::Read(path).size(), kIniMaxFileSize);
            tmp.Write("marlix.ini", "[General]\nName=Old\n");
        } else {
            EXPECT_EQ(ini.UpdateFile(), EFBIG);
            // Compared inside EXPECT_TRUE so that a failure does not print a text as large as the
            // size bound, as EXPECT_EQ would.
            EXPECT_TRUE(TTempDir::Read(path) == "[General]\nName=Old\n");
        }
    }
}

TEST(IniFile, ReportsFilesThatExistButCannotBeRead) {
    TTempDir tmp;
    ASSERT_EQ(::mkdir((tmp / "folder").c_str(), 0755), 0);
    EXPECT_EQ(TIniFile(tmp / "folder").LoadError(), EISDIR);
    // Nothing ever writes to this fifo. A plain blocking open for reading would wait forever, so
    // the load has to turn it down without waiting, and a mistake here shows as a test that hangs.
    ASSERT_EQ(::mkfifo((tmp / "fifo").c_str(), 0644), 0);
    EXPECT_EQ(TIniFile(tmp / "fifo").LoadError(), EINVAL);
    // Past the size bound a file is not read at all (a sparse file: no disk space taken).
    const std::string large = tmp.Write("large", "");
    ASSERT_EQ(::truncate(large.c_str(), off_t(kIniMaxFileSize) + 1), 0);
    EXPECT_EQ(TIniFile(large).LoadError(), EFBIG);
    EXPECT_EQ(TIniFile::LoadErrorText(EFBIG), "it is larger than 16 MiB");
    // A missing file, or a path through a regular file, is simply not there.
    tmp.Write("plain", "x");
    EXPECT_EQ(TIniFile(tmp / "plain/marlix.ini").LoadError(), 0);
    EXPECT_EQ(TIniFile(tmp / "missing").LoadError(), 0);
}

TEST(IniFile, AFileOfExactlyTheSizeBoundIsRead) {
    TTempDir tmp;
    std::string text = "[General]\nName=at the bound\n";
    // The padding is blanks after the last line end. They form one more line, which trims to
    // nothing and adds no entry, so only the size of the file changes.
    text.resize(kIniMaxFileSize, ' ');
    const TIniFile ini(tmp.Write("marlix.ini", text));
    EXPECT_EQ(ini.LoadError(), 0);
    EXPECT_EQ(ini.ReadString("General", "Name", kDef), "at the bound");
}

TEST(IniFile, ReportsAFileWithoutReadPermission) {
    TTempDir tmp;
    const std::string locked = tmp.Write("locked.ini", "[General]\nName=x\n");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    // Root may read the file in spite of its mode, so the load would succeed and the expectations
    // below would not hold.
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which reads files without read permission";
    const TIniFile ini(locked);
    EXPECT_EQ(ini.LoadError(), EACCES);
    // After a failed load the object holds no entries, and lookups give their defaults.
    EXPECT_EQ(ini.ReadString("General", "Name", kDef), kDef);
}

// What a crash during an earlier save left at the temporary name: the next save replaces it, and
// a link placed there is removed, not written through.
TEST(IniFile, UpdateFileReplacesWhatIsLeftAtTheTemporaryName) {
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "link to another file" : "half-written file");
        TTempDir tmp;
        const std::string path = tmp.Write("marlix.ini", "[General]\nName=old\n");
        // The target of the link in the second round. If saving opened the temporary name and
        // wrote through the link, this text would be overwritten.
        const std::string other = tmp.Write("other", "not the settings");
        if (link)
            ASSERT_EQ(::symlink(other.c_str(), (path + ".new").c_str()), 0);
        else
            tmp.Write("marlix.ini.new", "[General]\nNa");
        TIniFile ini(path);
        ini.WriteString("General", "Name", "new");
        ASSERT_EQ(ini.UpdateFile(), 0);
        EXPECT_EQ(TTempDir::Read(path), "[General]\nName=new\n");
        EXPECT_EQ(TTempDir::Read(other), "not the settings");
        struct stat st;
        // lstat looks at the name itself and does not follow a link, so a failure here means that
        // neither a file nor a link is left under it.
        EXPECT_NE(::lstat((path + ".new").c_str(), &st), 0);
    }
}

TEST(IniFile, UpdateFileFailureLeavesNothingBehind) {
    TTempDir tmp;
    // The folder of the file is missing, so the temporary file cannot be created. The save must
    // report that and must not make the folder, which the stat at the end checks.
    TIniFile ini(tmp / "missing/marlix.ini");
    ini.WriteString("General", "Name", "x");
    EXPECT_EQ(ini.UpdateFile(), ENOENT);
    struct stat st;
    EXPECT_NE(::stat((tmp / "missing").c_str(), &st), 0);
}

} // namespace
