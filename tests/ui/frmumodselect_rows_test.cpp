// Mod Select's list as a player reads it: mods in name order whatever the folder's order, and
// rows tall enough for the list's 19-pixel font, so nothing of a name is cut off. Needs an X
// display and a temporary game folder.
#include "common/uCommon.hpp"
#include "gamecfg/GamePaths.hpp"
#include "model/Model.hpp"
#include "support/MessageRecorder.hpp"
#include "support/TempDir.hpp"
#include "ui/GameWatch.hpp"
#include "ui/UiTest.hpp"
#include "ui/frmuModSelect.hpp"
#include "widgets/CheckListBox.hpp"
#include "widgets/Form.hpp"

#include <memory>

namespace {

// The pixel height of a line of text in a control's own font, and its font's cell height.
void TextHeights(Gtk::Widget& control, int& text, int& font) {
    int width = 0;
    control.create_pango_layout("config_gjpq")->get_pixel_size(width, text);
    Pango::FontMetrics metrics =
        control.get_pango_context()->get_metrics(control.get_style()->get_font());
    font = (metrics.get_ascent() + metrics.get_descent()) / PANGO_SCALE;
}

// Every row at least minimum pixels high and as high as a line of its text.
void ExpectRowsHold(TCheckListBox& list, int minimum) {
    Gtk::TreeView& view = list.View();
    int text = 0, font = 0;
    TextHeights(view, text, font);
    // The text renderer draws its padding above and below the text inside the row.
    int padding = 0;
    for (Gtk::CellRenderer* r : view.get_column(0)->get_cell_renderers())
        if (auto* t = dynamic_cast<Gtk::CellRendererText*>(r))
            padding = 2 * t->property_ypad();
    for (int i = 0; i < list.Count(); ++i) {
        Gdk::Rectangle cell;
        view.get_cell_area(Gtk::TreeModel::Path(std::to_string(i)), *view.get_column(0), cell);
        EXPECT_GE(cell.get_height(), minimum) << list.Item(i);
        EXPECT_GE(cell.get_height(), text + padding) << list.Item(i) << ": the text is cut";
        EXPECT_GE(cell.get_height(), font) << list.Item(i);
    }
}

TEST(ModSelectRows, ARowIsAtLeastItsItemHeightAndAsTallAsItsFont) {
    UITEST_NEED_DISPLAY();
    TForm form("frmRows", "Rows", 300, 200, TBorder::Fixed);
    TCheckListBox list;
    SetFontHeight(list.View(), 19);
    list.SetItemHeight(18);
    form.Place(list, 0, 0, 300, 200);
    list.Add("config_gjpq");
    list.Add("short");
    uitest::ShowAndWait(form);
    int text = 0, font = 0;
    TextHeights(list.View(), text, font);
    EXPECT_NEAR(font, 19, 1);
    ExpectRowsHold(list, 18);

    // A small font keeps the least height.
    SetFontHeight(list.View(), 8);
    uitest::Drain();
    ExpectRowsHold(list, 18);
}

TEST(ModSelectRows, ModsAreListedByNameInRowsThatHoldTheirFont) {
    UITEST_NEED_DISPLAY();
    TModel model;
    TGameWatch watch{uitest::NoGames()};
    TTempDir game;
    TMessageRecorder boxes;
    // Names with descenders and an underscore, which a short row cuts off first.
    for (const char* mod : {"zzz_gig", "Config", "baseoa", "ALPHA_q", "alpha_j", "Beta"})
        game.Write(std::string(".openarena/") + mod + "/q3config.cfg", "seta name \"x\"\n");
    model.SetOAConfigFile(game / ".openarena/baseoa/q3config.cfg");
    model.ScanMods();
    model.SetPlayerName("^1Red");
    auto window = std::make_unique<TfrmModSelect>(model, watch);
    uitest::ShowAndWait(*window);
    uitest::Drain();

    std::vector<std::string> shown;
    for (int i = 0; i < window->clbMods.Count(); ++i)
        shown.push_back(window->clbMods.Item(i));
    EXPECT_EQ(shown, (std::vector<std::string>{"alpha_j", "ALPHA_q", "baseoa", "Beta", "Config",
                                               "zzz_gig"}));
    ExpectRowsHold(window->clbMods, 18);
}

} // namespace
