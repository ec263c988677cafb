// The layouts of the Favorites, Configuration and Mod Select windows, read back from the shown
// windows: caption, client size, border, every control's place, caption and font, tab order.
// Needs an X display.
#include "model/Model.hpp"
#include "tests/ui/Layout.hpp"
#include "ui/GameWatch.hpp"
#include "ui/frmuCfg.hpp"
#include "ui/frmuFav.hpp"
#include "ui/frmuModSelect.hpp"

#include <gtest/gtest.h>

namespace {

using uitest::TControlLayout;

// Each row gives the control's name, caption, left, top, width, height and font height. The three
// buttons fill the width of the preview above them with gaps of 8: 8 + 192 = 200, next at 208; 208
// + 104 = 312, next at 320; 320 + 129 = 449, which is also 8 + 441.
TEST(DialogLayout, Favorites) {
    UITEST_NEED_DISPLAY();
    TModel model;
    TfrmFav window(model);
    uitest::ShowAndWait(window);
    uitest::ExpectWindow(window, "Favorites", 459, 459, false);
    uitest::ExpectLayout(window, {
                                     {"sgNames", "Favorite names", 9, 8, 440, 360, 16},
                                     {"shpPrv", nullptr, 8, 376, 441, 33, 0},
                                     {"btnSelect", "Select", 8, 416, 192, 32, 16},
                                     {"btnRemove", "Remove", 208, 416, 104, 32, 16},
                                     {"btnCancel", "Cancel", 320, 416, 129, 32, 16},
                                 });
    uitest::ExpectFontHeight(window.sgNames.TitleLabel(), 16, "sgNames title");
    // The buttons come before the list although the list is drawn above them, so the order cannot
    // be worked out from the positions.
    EXPECT_EQ(uitest::TabOrder(window),
              (std::vector<std::string>{"btnSelect", "btnRemove", "btnCancel", "sgNames"}));
}

TEST(DialogLayout, Configuration) {
    UITEST_NEED_DISPLAY();
    TModel model;
    TfrmCfg window(model);
    uitest::ShowAndWait(window);
    // This window passes true where the other two pass false; dialogs_test.cpp resizes it,
    // starting from the same 494 by 161. A change of size or of the path box's place has to be
    // made in both tests.
    uitest::ExpectWindow(window, "Configuration", 494, 161, true);
    uitest::ExpectLayout(window,
                         {
                             {"lblOACfgFile", "OA Configuration File", 8, 8, 126, 17, 16, true},
                             {"edFile", nullptr, 8, 32, 432, 24, 16},
                             {"btnBrowse", nullptr, 448, 32, 40, 28, 16},
                             // One pixel taller than drawn, for its caption's whole line.
                             {"cbLocalCfg", "Save configuration to same directory as MARLIX", 8, 80,
                              294, 21, 16, true},
                             {"btnOK", "OK", 96, 120, 136, 33, 16},
                             {"btnCancel", "Cancel", 256, 120, 136, 33, 16},
                         });
    // The button shows "..." and a screen reader calls it what it does.
    EXPECT_EQ(window.btnBrowse.get_label(), "...");
    EXPECT_EQ(window.btnBrowse.get_accessible()->get_name(), "Browse");
    // The check box comes last although it is drawn above OK and Cancel.
    EXPECT_EQ(uitest::TabOrder(window), (std::vector<std::string>{"edFile", "btnBrowse", "btnOK",
                                                                  "btnCancel", "cbLocalCfg"}));
}

TEST(DialogLayout, ModSelect) {
    UITEST_NEED_DISPLAY();
    TModel model;
    // Declared before the window that is given it, so it is destroyed after that window.
    TGameWatch watch{uitest::NoGames()};
    TfrmModSelect window(model, watch);
    uitest::ShowAndWait(window);
    uitest::ExpectWindow(window, "Mod Select", 473, 369, false);
    // "Select None" is the caption the button has when the window opens. The row of buttons spans
    // the list exactly: 8 + 141 + 8 + 152 + 8 + 147 = 464, and the list ends at 8 + 456 = 464.
    uitest::ExpectLayout(window,
                         {
                             {"lblChoose", "Choose mods for which you wish to save your name", 8, 8,
                              306, 17, 16, true},
                             {"clbMods", nullptr, 8, 32, 456, 280, 19},
                             {"btnSave", "Save", 8, 320, 141, 38, 16},
                             {"btnSelectAllNone", "Select None", 157, 320, 152, 38, 16},
                             {"btnCancel", "Cancel", 317, 320, 147, 38, 16},
                         });
    // Cancel is reached before the Select None button, though it stands to the right of it.
    EXPECT_EQ(uitest::TabOrder(window),
              (std::vector<std::string>{"btnSave", "btnCancel", "btnSelectAllNone", "clbMods"}));
}

} // namespace
