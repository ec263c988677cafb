// The modifier keys that make a key binding: Shift, Ctrl, Alt and Super. Lock keys (Caps Lock,
// Num Lock) and held mouse buttons in an event's state change no binding.
#pragma once

#include <gdk/gdk.h>

inline guint HeldModifiers(guint state) {
    return state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK);
}
