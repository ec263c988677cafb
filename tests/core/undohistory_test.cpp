// The name box's undo history: which edits make one step, and where the caret lands.
#include "platform/UndoHistory.hpp"
#include "ui/CaseName.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace {

// E: the user's edit to text; R: the whole text replaced; U and D: undo and redo, which must
// show text with the caret at caret; N: nothing is left to undo, X: nothing to redo.
struct TStep {
    char op;
    // The defaults let N and X be written as a bare letter. E and R use only the text, so a caret
    // given to them would not be checked.
    const char* text = "";
    std::size_t caret = 0;
};

struct TCase {
    const char* what;
    const char* start;
    std::vector<TStep> steps;
    // Googletest finds this by argument lookup and prints the case's description instead of the
    // raw bytes of the struct.
    friend void PrintTo(const TCase& c, std::ostream* os) { *os << c.what; }
};

// Steps of a case run in order on one history. Undo leaves the caret just after the text it puts
// back, or where the insertion began if nothing comes back: "Hel" to "Hello" gives 5, "abXYc" to
// "abc" gives 2. Redo likewise lands after the text it inserts, so "Red " to "Red Fox" gives 7.
const TCase kCases[] = {
    {"typing is undone a word at a time",
     "",
     {{'E', "R"},
      {'E', "Re"},
      {'E', "Red"},
      {'E', "Red "},
      {'E', "Red F"},
      {'E', "Red Fo"},
      {'E', "Red Fox"},
      {'U', "Red ", 4},
      {'U', "", 0},
      {'N'},
      {'D', "Red ", 4},
      {'D', "Red Fox", 7},
      {'X'}}},
    {"typing somewhere else starts a step",
     "abc",
     {{'E', "abXc"}, {'E', "abXYc"}, {'E', "QabXYc"}, {'U', "abXYc", 0}, {'U', "abc", 2}, {'N'}}},
    {"backspaces and deletes run together, typing after them is apart",
     "Hello",
     {{'E', "Hell"},
      {'E', "Hel"},
      {'E', "Help"},
      {'U', "Hel", 3},
      {'U', "Hello", 5},
      {'N'},
      {'D', "Hel", 3}}},
    {"Delete at one place runs too", "abcd", {{'E', "acd"}, {'E', "ad"}, {'U', "abcd", 3}, {'N'}}},
    {"a replaced text is one step amid typing",
     "",
     {{'E', "a"},
      {'E', "ab"},
      {'R', "ab^1"},
      {'E', "ab^1c"},
      {'U', "ab^1", 4},
      {'U', "ab", 2},
      {'U', "", 0},
      {'N'}}},
    {"typing right after a replacement does not join it",
     "",
     {{'R', "^1"}, {'E', "^1R"}, {'U', "^1", 2}, {'U', "", 0}}},
    {"pasting several characters is one step",
     "x",
     {{'E', "xy"}, {'E', "xyPASTE"}, {'E', "xyPASTEz"}, {'U', "xyPASTE", 7}, {'U', "xy", 2}}},
    {"a cut selection is one step, the typing that replaces it another",
     "Red Fox",
     {{'E', "Red "}, {'E', "Red C"}, {'E', "Red Ca"}, {'U', "Red ", 4}, {'U', "Red Fox", 7}}},
    {"a new step drops what could be redone",
     "",
     {{'R', "one"},
      {'R', "two"},
      {'U', "one", 3},
      {'E', "onex"},
      {'X'},
      {'U', "one", 3},
      {'U', "", 0},
      {'N'}}},
    {"typing after an undo never joins the undone word",
     "",
     {{'E', "a"},
      {'E', "ab"},
      {'E', "ab "},
      {'E', "ab c"},
      {'U', "ab ", 3},
      {'E', "ab d"},
      {'E', "ab de"},
      {'U', "ab ", 3},
      {'U', "", 0}}},
    {"an edit or replacement that changes nothing records nothing",
     "same",
     {{'E', "same"}, {'R', "same"}, {'N'}, {'X'}}},
    {"undo and redo with nothing recorded keep the text",
     "abc",
     {{'U', "abc", 3}, {'D', "abc", 3}}},
};

class UndoHistoryTest : public ::testing::TestWithParam<TCase> {};

TEST_P(UndoHistoryTest, Steps) {
    const TCase& c = GetParam();
    // Each case gets a fresh history; its start text is the state that undoing every step returns
    // to.
    TUndoHistory history(c.start);
    // Counts steps from 1, so a failure message points at the entry in the case's list.
    int n = 0;
    for (const TStep& s : c.steps) {
        ++n;
        switch (s.op) {
        case 'E':
            // Edit receives only the whole new text, with no caret or key, so where and what kind
            // of change it was must come from comparing it with the text before.
            history.Edit(s.text);
            break;
        case 'R':
            history.Replace(s.text);
            break;
        case 'U':
        case 'D': {
            // Both calls return the text and caret to show, even with nothing recorded: the last
            // case expects "abc" with the caret at 3 from each.
            const TUndoState got = s.op == 'U' ? history.Undo() : history.Redo();
            EXPECT_EQ(got.text, s.text) << "step " << n;
            EXPECT_EQ(got.caret, s.caret) << "step " << n;
            break;
        }
        case 'N':
            EXPECT_FALSE(history.CanUndo()) << "step " << n;
            break;
        case 'X':
            EXPECT_FALSE(history.CanRedo()) << "step " << n;
            break;
        }
    }
}

// Each row of the table becomes a test of its own, so one failing case does not stop the others.
INSTANTIATE_TEST_SUITE_P(Cases, UndoHistoryTest, ::testing::ValuesIn(kCases), TCaseName());

} // namespace
