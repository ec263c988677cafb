// Mod Select's list with the toolkit's accessibility layer loaded, as under a screen reader: the
// list fills, its names follow, and the entries on screen, wherever the list is scrolled, have
// named ticks and notes that give their codes. A program of its own: the layer is loaded when the
// toolkit starts. Needs an X display.
#include "model/Model.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/ui/UiTest.hpp"
#include "ui/GameWatch.hpp"
#include "ui/frmuModSelect.hpp"
#include "widgets/Toolkit.hpp"

#include <atk/atk.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <string>

namespace {

bool LoopUntil(const std::function<bool()>& done) {
    for (int turn = 0; turn < 50000 && !done(); ++turn)
        if (!Glib::MainContext::get_default()->iteration(false))
            g_usleep(1000);
    return done();
}

// The accessible name or description of cell (row, column) of view, part part of it when >= 0.
std::string CellText(Gtk::TreeView& view, int row, int column, int part, bool description) {
    AtkObject* table = view.get_accessible()->gobj();
    AtkObject* cell = atk_table_ref_at(ATK_TABLE(table), row, column);
    if (!cell)
        return "(no cell)";
    AtkObject* target = part >= 0 ? atk_object_ref_accessible_child(cell, part) : cell;
    const char* text = !target                 ? "(no part)"
                       : description ? atk_object_get_description(target)
                                     : atk_object_get_name(target);
    std::string result = text ? text : "";
    if (target && target != cell)
        g_object_unref(target);
    g_object_unref(cell);
    return result;
}

TEST(ModSelectAccessible, TheListFillsAndTheEntriesOnScreenAreNamedWhereverItScrolls) {
    setenv("GTK_MODULES", "gail", 1); // read as the toolkit starts
    UITEST_NEED_DISPLAY();
    ASSERT_TRUE(AccessibilityLayerLoaded());
    constexpr int kMods = 1500; // past the rows a list used to name up front
    TTempDir game;
    TModel model;
    model.SetGlyphs(uitest::SourceGlyphs());
    const TStringList mods = uitest::WriteMods(
        game, kMods, [](int i) { return "seta name \"^3N" + std::to_string(i) + "\"\n"; });
    model.SetOAConfigFile(game / ".openarena/m0000/q3config.cfg");
    model.SetModList(mods);
    model.SetPlayerName("^3N7");
    TGameWatch watch{uitest::NoGames()};
    TfrmModSelect window(model, watch);
    window.show();
    ASSERT_TRUE(LoopUntil([&] { return window.get_mapped() && !window.NamesPending(); }));
    ASSERT_EQ(window.clbMods.Count(), kMods);
    for (int i = 0; i < kMods; ++i)
        ASSERT_EQ(window.clbMods.Note(i), "^3N" + std::to_string(i)) << i;
    EXPECT_EQ(window.clbMods.Mark(7), "already set");

    Gtk::TreeView& view = window.clbMods.View();
    for (int row : {0, kMods - 1}) {
        SCOPED_TRACE(row);
        view.scroll_to_row(Gtk::TreeModel::Path(std::to_string(row)));
        uitest::Drain();
        char mod[16];
        std::snprintf(mod, sizeof mod, "m%04d", row);
        EXPECT_EQ(CellText(view, row, 0, 0, false), std::string("Save to ") + mod);
        EXPECT_EQ(CellText(view, row, 1, -1, true), "^3N" + std::to_string(row));
        EXPECT_EQ(CellText(view, row, 1, -1, false), "N" + std::to_string(row));
    }
    window.btnSelectAllNoneClick();
    uitest::Drain();
    EXPECT_FALSE(window.clbMods.Checked(kMods - 1));
}

} // namespace
