#include "widgets/AccessibleCells.hpp"

#include <atk/atk.h>

void TAccessibleCells::Set(int row, int column, int part, const std::string& name,
                           const std::string& description) {
    if (row < 0)
        return;
    const Glib::RefPtr<Atk::Object> table = view_.get_accessible();
    if (!table || !ATK_IS_TABLE(table->gobj()))
        return; // no accessibility layer
    AtkObject* cell = atk_table_ref_at(ATK_TABLE(table->gobj()), row, column);
    if (!cell)
        return;
    Glib::RefPtr<Atk::Object> held = Glib::wrap(cell); // takes the reference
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
    held_.erase(held_.lower_bound({row, -1}), held_.end());
}

void TAccessibleCells::DropOutside(int first, int last) {
    held_.erase(held_.begin(), held_.lower_bound({first, -1}));
    held_.erase(held_.lower_bound({last + 1, -1}), held_.end());
}
