// The main window as a picture, the same way every time: for comparisons against a committed
// picture of it and for screenshots. Needs an X display and the glyph set in chars/.
#pragma once

#include "app/Startup.hpp"
#include "model/Model.hpp"
#include "ui/UiTest.hpp"
#include "ui/frmuMain.hpp"

#include <optional>
#include <string>

namespace uitest {

// windows made afresh over model, the main window shown holding name at the desktop in force and
// drawn into a picture of its whole client area and status area. It is drawn off the screen with
// no control focused, so that neither which window the X server focuses, nor where the pointer is,
// nor a caret's blink changes a pixel.
inline TImage MainWindowShot(TModel& model, std::optional<TWindows>& windows,
                             const std::string& name) {
    windows.reset();
    model.SetPlayerName({});
    windows.emplace(model, NoGames());
    TfrmMain& window = windows->main;
    window.edName.SetText(name);
    ShowAndWait(window);
    window.unset_focus();
    // Other tests' windows and pointer moves share the display; none reaches this far.
    window.move(-4 * window.get_screen()->get_width(), 0);
    Drain();
    return ScreenPixels(window);
}

} // namespace uitest
