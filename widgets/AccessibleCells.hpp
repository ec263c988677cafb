// Names and descriptions for the cells of a tree view as the accessibility layer shows them. The
// layer makes a cell's object when a screen reader asks for it and drops it when nobody holds
// it, so the objects given a name here are held until their rows go.
#pragma once

#include <atkmm/object.h>
#include <functional>
#include <gtkmm/treeview.h>
#include <map>
#include <string>
#include <utility>

class TAccessibleCells {
  public:
    // The most rows a list that names every row up front gives names; past them rows are left
    // as the layer makes them, so a long list costs nothing per row.
    static constexpr int MaxRows = 1000;

    explicit TAccessibleCells(Gtk::TreeView& view) : view_(view) {}

    // Cell (row, column), or its child part (a tick beside a text in one column) when part >= 0.
    // Empty texts leave the name or description as the layer has it. Nothing happens while no
    // accessibility layer is loaded.
    void Set(int row, int column, int part, const std::string& name,
             const std::string& description);
    // Whether cell (row, column) is held, as Set holds it.
    bool Holds(int row, int column) const { return held_.count({row, column}) > 0; }
    // Lets go of the rows before first and after last.
    void DropOutside(int first, int last);
    // Lets go of rows from row on (all of them for 0), after they are removed or the model
    // replaced.
    void DropFrom(int row);

  private:
    Gtk::TreeView& view_;
    std::map<std::pair<int, int>, Glib::RefPtr<Atk::Object>> held_; // (row, column) -> cell
};

// Gives a control that paints a grid of cells itself one accessible child per cell, as a screen
// reader sees a table's cells: role, and name(index) and description(index) (empty: none) made
// when a reader first asks for that cell. Nothing happens without an accessibility layer. Call it
// before anything asks for the control's accessible object.
void GiveAccessibleChildren(Gtk::Widget& control, int count, Atk::Role role,
                            std::function<std::string(int index)> name,
                            std::function<std::string(int index)> description);
// Makes cell index the one a reader follows (the control's cursor): it takes the focused and
// selected states, and the control announces it as its active descendant.
void SetActiveAccessibleChild(Gtk::Widget& control, int index);
