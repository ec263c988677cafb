// The stand-in font added late: a stand-in the main window took before it was added shows with
// it once it is, also on the screen. A program of its own, since a font once added stays for the process; it starts
// the toolkit without the font the other UI tests add. Needs an X display.
#include "app/Startup.hpp"
#include "platform/ByteText.hpp"
#include "ui/UiTest.hpp"

#include <pango/pango.h>

namespace {

int UnknownGlyphs(TEdit& box) {
    return pango_layout_get_unknown_glyphs_count(box.get_layout()->gobj());
}

TEST(StandInFont, AStandInTakenBeforeTheFontIsAddedShowsWithItAfterTheFirstPaint) {
    int argc = 0;
    char** argv = nullptr;
    if (uitest::DisplayNamed())
        uitest::OpenDisplayPatiently();
    if (!StartToolkit(argc, argv)) {
        if (uitest::DisplayNamed())
            FAIL() << "the X display cannot be opened";
        GTEST_SKIP() << "no X display";
    }
    ASSERT_TRUE(uitest::SourceGlyphsLoaded()) << "chars/ of the source tree";
    static bool added = false;
    if (added)
        GTEST_SKIP() << "the font, once added, stays for the process";
    added = true;
    TModel model;
    model.SetGlyphs(uitest::SourceGlyphs());
    TWindows windows(model, uitest::NoGames());
    TEdit& box = windows.main.edName;
    TStandInFont font(MARLIX_SOURCE_DIR "/chars/stand-ins.ttf");
    font.AddFor(windows.main);
    EXPECT_FALSE(font.Added()) << "nothing shown needs it yet";

    // Pasted as the window first paints, before the loop is next idle: the box draws it at once,
    // with the desktop's fonts.
    int unknown = -1;
    sigc::connection paste = windows.main.signal_expose_event().connect(
        [&](GdkEventExpose*) {
            paste.disconnect();
            box.SetText("^1\x01\x0E\x7F");
            unknown = UnknownGlyphs(box);
            return false;
        },
        true);
    uitest::ShowAndWait(windows.main);
    ASSERT_GT(unknown, 0) << "the desktop's fonts draw no stand-in";
    ASSERT_TRUE(font.Added()) << "added once the window has painted";
    EXPECT_EQ(UnknownGlyphs(box), 0);
    // The screen already shows what a fresh paint of the box draws.
    const TImage shown = uitest::ScreenPixels(box);
    box.queue_draw();
    uitest::Drain();
    EXPECT_EQ(uitest::ScreenPixels(box).pixels, shown.pixels);

    // A window that shows a stand-in from the start has the font before it shows.
    TStandInFont again(MARLIX_SOURCE_DIR "/chars/stand-ins.ttf");
    windows.main.hide();
    again.AddFor(windows.main);
    EXPECT_TRUE(again.Added());
}

} // namespace
