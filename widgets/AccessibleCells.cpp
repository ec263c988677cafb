/*
 * Serves screen readers in two ways. For a tree view it names cells the layer made and holds
 * references to them, so the names last until the rows are dropped. For a control that paints its
 * own grid it registers subtypes of the layer's accessible types, whose callbacks find their state
 * as data on the objects: a TGridCells on the grid, an index on the cell. GiveAccessibleChildren
 * installs that state and has to run before SetActiveAccessibleChild, which moves the cursor and
 * tells the reader.
 */
#include "widgets/AccessibleCells.hpp"

#include "widgets/Toolkit.hpp"

#include <atk/atk.h>
#include <gtk/gtk.h>
#include <map>
#include <vector>

void TAccessibleCells::Set(int row, int column, int part, const std::string& name,
                           const std::string& description) {
    // A row below 0 would sort before {0, -1} in held_, where DropFrom(0) would not reach it.
    if (row < 0)
        return;
    const Glib::RefPtr<Atk::Object> table = view_.get_accessible();
    if (!table || !ATK_IS_TABLE(table->gobj()))
        return; // no accessibility layer
    AtkObject* cell = atk_table_ref_at(ATK_TABLE(table->gobj()), row, column);
    if (!cell)
        return;
    Glib::RefPtr<Atk::Object> held = Glib::wrap(cell); // takes the reference
    // Held before the part is looked up, so Holds answers true even when the cell turns out to
    // have no such part. A newer object for the same place replaces the old one and releases it.
    held_[{row, column}] = held;
    AtkObject* target = cell;
    AtkObject* child = nullptr;
    if (part >= 0) {
        child = atk_object_ref_accessible_child(cell, part);
        if (!child)
            return;
        target = child;
    }
    if (!name.empty())
        atk_object_set_name(target, name.c_str());
    if (!description.empty())
        atk_object_set_description(target, description.c_str());
    if (child)
        g_object_unref(child); // the container cell holds its parts
}

void TAccessibleCells::DropFrom(int row) {
    // Keys sort by row, then column, and -1 comes before column 0, so the bound is the row's first
    // held cell. With (2,1), (3,0) and (4,2) held, DropFrom(3) leaves (2,1).
    held_.erase(held_.lower_bound({row, -1}), held_.end());
}

void TAccessibleCells::DropOutside(int first, int last) {
    // For first 10 and last 20 this erases up to row 9 and the next line erases from row 21. A
    // range with first above last empties the map.
    held_.erase(held_.begin(), held_.lower_bound({first, -1}));
    held_.erase(held_.lower_bound({last + 1, -1}), held_.end());
}

namespace {

// What a drawn grid's accessible object knows of its cells; the cells are made on demand.
struct TGridCells {
    Atk::Role role;
    // Called with a cell's index. name must be set, as GridChild calls it unchecked; description
    // and place may be empty.
    std::function<std::string(int)> name, description;
    std::function<TCellPlace(int)> place;
    std::vector<AtkObject*> cells; // null until asked for; each holds a reference
    // Index of the cell the reader follows, -1 until SetActiveAccessibleChild first picks one.
    int active = -1;
    ~TGridCells() {
        for (AtkObject* cell : cells)
            if (cell)
                g_object_unref(cell);
    }
};

const char* const kGridKey = "marlix-grid-cells";
const char* const kIndexKey = "marlix-cell-index";

TGridCells* GridOf(AtkObject* grid) {
    return static_cast<TGridCells*>(g_object_get_data(G_OBJECT(grid), kGridKey));
}

// An index not stored yet reads as 0, the same as the first cell, so GridChild stores it as soon
// as the cell exists.
gint CellIndex(AtkObject* cell) {
    return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(cell), kIndexKey));
}

AtkStateSet* CellStates(AtkObject* cell) {
    // Starts from the parent class's set, a new reference that passes on to the caller. The peek
    // goes one class up from the object's own, so it relies on the cell type having no subtypes.
    AtkStateSet* states =
        ATK_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(cell)))->ref_state_set(cell);
    for (AtkStateType s : {ATK_STATE_VISIBLE, ATK_STATE_SHOWING, ATK_STATE_ENABLED,
                           ATK_STATE_SENSITIVE, ATK_STATE_SELECTABLE, ATK_STATE_FOCUSABLE})
        atk_state_set_add_state(states, s);
    AtkObject* grid = atk_object_get_parent(cell);
    const TGridCells* cells = grid ? GridOf(grid) : nullptr;
    // Worked out afresh at each request from the grid's active index, so moving the cursor needs
    // no update of the cells themselves.
    if (cells && cells->active == CellIndex(cell)) {
        atk_state_set_add_state(states, ATK_STATE_SELECTED);
        GtkWidget* widget = GTK_ACCESSIBLE(grid)->widget;
        // The active cell stays selected while the focus is elsewhere, but counts as focused just
        // while the control has it. The widget pointer is null once the widget is destroyed.
        if (widget && gtk_widget_is_focus(widget))
            atk_state_set_add_state(states, ATK_STATE_FOCUSED);
    }
    return states;
}

// Where a cell is: its place in the control, from where the control is.
void CellExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                 AtkCoordType coords) {
    *x = *y = *width = *height = 0;
    AtkObject* cell = ATK_OBJECT(component);
    AtkObject* grid = atk_object_get_parent(cell);
    const TGridCells* cells = grid ? GridOf(grid) : nullptr;
    if (!cells || !cells->place || !ATK_IS_COMPONENT(grid))
        return;
    gint left = 0, top = 0, w = 0, h = 0;
    // The grid's origin comes in the coordinates asked for, so adding the place is enough for
    // screen and window alike: a grid at (100, 50) with a cell at (10, 20) gives (110, 70).
    atk_component_get_extents(ATK_COMPONENT(grid), &left, &top, &w, &h, coords);
    const TCellPlace place = cells->place(CellIndex(cell));
    *x = left + place.x;
    *y = top + place.y;
    *width = place.width;
    *height = place.height;
}

GType CellType() {
    static const GInterfaceInfo component{[](gpointer iface, gpointer) {
                                              static_cast<AtkComponentIface*>(iface)->get_extents =
                                                  CellExtents;
                                          },
                                          nullptr, nullptr};
    return AccessibleSubtype(ATK_TYPE_OBJECT, "MarlixGridCell",
                             [](gpointer klass, gpointer) {
                                 AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
                                 atk->get_index_in_parent = CellIndex;
                                 atk->ref_state_set = CellStates;
                             },
                             {{ATK_TYPE_COMPONENT, &component}});
}

gint GridChildren(AtkObject* grid) {
    const TGridCells* cells = GridOf(grid);
    // The slots are counted, made or not, so a reader sees the full grid before any cell exists.
    return cells ? static_cast<gint>(cells->cells.size()) : 0;
}

AtkObject* GridChild(AtkObject* grid, gint index) {
    TGridCells* cells = GridOf(grid);
    if (!cells || index < 0 || index >= static_cast<gint>(cells->cells.size()))
        return nullptr;
    // A reference to the slot, so that the assignment below stores the new cell for later
    // requests.
    AtkObject*& cell = cells->cells[static_cast<std::size_t>(index)];
    if (!cell) {
        cell = ATK_OBJECT(g_object_new(CellType(), nullptr));
        g_object_set_data(G_OBJECT(cell), kIndexKey, GINT_TO_POINTER(index));
        atk_object_set_parent(cell, grid);
        atk_object_set_role(cell, static_cast<AtkRole>(cells->role));
        // Name and description are read once, when the cell is made; a later change in what the
        // functions return does not reach a cell that exists.
        atk_object_set_name(cell, cells->name(index).c_str());
        if (cells->description) {
            const std::string description = cells->description(index);
            if (!description.empty())
                atk_object_set_description(cell, description.c_str());
        }
    }
    // The slot keeps its own reference and the caller gets another, which it must release.
    return ATK_OBJECT(g_object_ref(cell));
}

// The cell at a point, for a reader that follows the mouse.
AtkObject* GridCellAt(AtkComponent* component, gint x, gint y, AtkCoordType coords) {
    AtkObject* grid = ATK_OBJECT(component);
    const TGridCells* cells = GridOf(grid);
    gint left = 0, top = 0, w = 0, h = 0;
    atk_component_get_extents(component, &left, &top, &w, &h, coords);
    for (int index = 0; cells && cells->place && index < static_cast<int>(cells->cells.size());
         ++index) {
        const TCellPlace place = cells->place(index);
        // The point relative to the cell's corner. Right and bottom edges are outside: with the
        // grid at 100 and a cell at 10 that is 16 wide, x 125 gives 15, a hit, and 126 gives 16, a
        // miss. Where places overlap, the lowest index wins.
        const int px = x - left - place.x, py = y - top - place.y;
        if (px >= 0 && px < place.width && py >= 0 && py < place.height)
            return GridChild(grid, index);
    }
    return nullptr;
}

// A subclass of the accessible type the layer gives the control, with the cells as children.
GType GridType(GType parent) {
    // The layer's own component interface, but for the children at a point.
    static const GInterfaceInfo component{
        [](gpointer iface, gpointer) {
            static_cast<AtkComponentIface*>(iface)->ref_accessible_at_point = GridCellAt;
        },
        nullptr, nullptr};
    // Controls with the same layer type share one grid type, so what differs between them lives in
    // TGridCells on the object, not in the class.
    return AccessibleSubtype(parent, "MarlixGrid",
                             [](gpointer klass, gpointer) {
                                 AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
                                 atk->get_n_children = GridChildren;
                                 atk->ref_child = GridChild;
                             },
                             {{ATK_TYPE_COMPONENT, &component}});
}

} // namespace

GType AccessibleSubtype(GType parent, const char* prefix, GClassInitFunc init,
                        std::initializer_list<std::pair<GType, const GInterfaceInfo*>> interfaces) {
    // Type names must be unique in the process, so a type made once is found here again. A later
    // call with the same prefix and parent gets that type whatever init and interfaces it passes,
    // so a prefix has to stand for one set of them.
    static std::map<std::pair<std::string, GType>, GType> made;
    const std::pair<std::string, GType> key{prefix, parent};
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    GTypeQuery query;
    // The parent's sizes are taken over unchanged: a subtype has no fields of its own, which is
    // why callers attach their state as object data.
    g_type_query(parent, &query);
    // CellType, for example, gets "MarlixGridCellAtkObject".
    const std::string name = prefix + std::string(g_type_name(parent));
    const GType type = g_type_register_static_simple(parent, name.c_str(), query.class_size, init,
                                                     query.instance_size, nullptr, GTypeFlags(0));
    // Interfaces go on before the type is handed out, since GLib refuses them once the class is
    // initialised.
    for (const auto& [interface, info] : interfaces)
        g_type_add_interface_static(type, interface, info);
    made.emplace(key, type);
    return type;
}

AtkObject* InstallAccessible(Gtk::Widget& control, GType (*subtype)(GType layerType)) {
    if (!AccessibilityLayerLoaded())
        return nullptr;
    GtkWidget* widget = control.gobj();
    AtkObjectFactory* factory =
        atk_registry_get_factory(atk_get_default_registry(), G_OBJECT_TYPE(widget));
    if (!factory)
        return nullptr;
    // The toolkit keeps a widget's accessible object under this key and makes one only when
    // there is none; it drops it when the widget goes.
    static const GQuark key = g_quark_from_static_string("gtk-accessible-object");
    // Looks at the key directly, because asking the widget for its accessible object would create
    // one.
    if (g_object_get_qdata(G_OBJECT(widget), key))
        return nullptr; // asked for already: too late to give it another
    AtkObject* accessible =
        ATK_OBJECT(g_object_new(subtype(atk_object_factory_get_accessible_type(factory)), nullptr));
    atk_object_initialize(accessible, widget);
    // The reference from g_object_new passes to the widget; the pointer returned is borrowed.
    g_object_set_qdata(G_OBJECT(widget), key, accessible);
    return accessible;
}

void GiveAccessibleChildren(Gtk::Widget& control, int count, Atk::Role role,
                            std::function<std::string(int index)> name,
                            std::function<std::string(int index)> description,
                            std::function<TCellPlace(int index)> place) {
    AtkObject* grid = InstallAccessible(control, GridType);
    if (!grid)
        return;
    // count null slots, so no cell is made yet; count must not be negative.
    auto* cells = new TGridCells{role,
                                 std::move(name),
                                 std::move(description),
                                 std::move(place),
                                 std::vector<AtkObject*>(static_cast<std::size_t>(count)),
                                 -1};
    g_object_set_data_full(G_OBJECT(grid), kGridKey, cells,
                           [](gpointer data) { delete static_cast<TGridCells*>(data); });
}

void SetActiveAccessibleChild(Gtk::Widget& control, int index) {
    if (!AccessibilityLayerLoaded())
        return;
    // This creates the layer's own object if there is none, after which GiveAccessibleChildren can
    // no longer install the grid. Such an object has no TGridCells, so the call ends below.
    AtkObject* grid = control.get_accessible()->gobj();
    TGridCells* cells = GridOf(grid);
    if (!cells || index < 0 || index >= static_cast<int>(cells->cells.size()) ||
        cells->active == index)
        return;
    const int before = cells->active;
    // Changed before any notification, because a reader that hears one may ask for states at once,
    // and CellStates compares with active.
    cells->active = index;
    // A cell that was never made is known to no reader, so it needs no notice.
    if (before >= 0 && cells->cells[static_cast<std::size_t>(before)]) {
        AtkObject* old = cells->cells[static_cast<std::size_t>(before)];
        atk_object_notify_state_change(old, ATK_STATE_FOCUSED, FALSE);
        atk_object_notify_state_change(old, ATK_STATE_SELECTED, FALSE);
    }
    // Makes the cell if need be, as the signal has to carry it; the reference is released at the
    // end.
    AtkObject* now = GridChild(grid, index);
    g_signal_emit_by_name(grid, "active-descendant-changed", now);
    atk_object_notify_state_change(now, ATK_STATE_SELECTED, TRUE);
    if (control.is_focus())
        atk_object_notify_state_change(now, ATK_STATE_FOCUSED, TRUE);
    g_object_unref(now);
}
