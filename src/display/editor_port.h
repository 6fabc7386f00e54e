#pragma once
// What the layout editor reads and drives of the open display: which screen is on show, the
// display's own reading of the stored scoreboard and clock (applied at once after a save), the
// command word it leaves for the display's next activation, the organizer's thumbnail and
// training-time length. The display opens the editor through the opener installed when the
// program starts (src/main), since the editor's library comes after the display's.

#include "display/display_controller.h"

#include <functional>

class QWidget;

namespace kta {

class LayoutEditorPort {
public:
    virtual ~LayoutEditorPort() = default;
    // The display's window (the editor's parent), none without a display.
    virtual QWidget* displayWindow() { return nullptr; }
    virtual Screen screenShown() const { return Screen::Scoreboard; }
    // The team ranking is the ranking screen pressed.
    virtual bool teamView() const { return false; }
    // Lays the scoreboard or the clock out again from the display database.
    virtual void applyStoredScoreboard() {}
    virtual void applyStoredClock() {}
    // Leaves a word for the display's next activation.
    virtual void leaveWord(CommandWord word) { (void)word; }
    // Puts a picture of the display into the organizer's thumbnail.
    virtual void refreshThumbnail() {}
    // The organizer's training-time length in seconds.
    virtual int tempsCrono() const { return 30; }
    virtual void setTempsCrono(int seconds) { (void)seconds; }
};

// Shows the layout editor modally over the display; empty until the editor is wired in.
using LayoutEditorOpener = std::function<void(LayoutEditorPort& display)>;
LayoutEditorOpener& layoutEditorOpener();

} // namespace kta
