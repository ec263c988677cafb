// Names and descriptions for the cells of a tree view as the accessibility layer shows them. The
// layer makes a cell's object when a screen reader asks for it and drops it when nobody holds
// it, so the objects given a name here are held until their rows go.
#pragma once

#include <atk/atk.h>
#include <atkmm/object.h>
#include <functional>
#include <gtkmm/treeview.h>
#include <initializer_list>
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

// A cell's rectangle in its control's coordinates, in pixels.
struct TCellPlace {
    int x = 0, y = 0, width = 0, height = 0;
};

// Gives a control that paints a grid of cells itself one accessible child per cell, as a screen
// reader sees a table's cells: role, and name(index) and description(index) (empty: none) made
// when a reader first asks for that cell; place(index) is where the cell is drawn, which a
// reader is told as the cell's extents on screen, and finds the cell under a point by. Nothing
// happens without an accessibility layer. Call it before anything asks for the control's
// accessible object.
void GiveAccessibleChildren(Gtk::Widget& control, int count, Atk::Role role,
                            std::function<std::string(int index)> name,
                            std::function<std::string(int index)> description,
                            std::function<TCellPlace(int index)> place);
// Makes cell index the one a reader follows (the control's cursor): it takes the focused and
// selected states, and the control announces it as its active descendant.
void SetActiveAccessibleChild(Gtk::Widget& control, int index);

// For controls whose accessible objects need more than the layer gives them: a subtype of parent
// named prefix + parent's name, its class set up by init, with the interfaces
// given; each is registered once. A listed interface the parent has already starts from the
// parent's functions.
GType AccessibleSubtype(
    GType parent, const char* prefix, GClassInitFunc init,
    std::initializer_list<std::pair<GType, const GInterfaceInfo*>> interfaces = {});
// Gives control an accessible object of subtype(the type the layer makes for it), to be its own
// for good; null when there is no layer or control has its accessible object already.
AtkObject* InstallAccessible(Gtk::Widget& control, GType (*subtype)(GType layerType));
