#pragma once
// The opening's entries in the main window: File > Open and the toolbar's open button, the
// recent-files entries, the competition data dialog and the own-club record.

namespace kta {

class MDIForm1;
struct OpenHooks;
struct ShellWindows;

// Puts the entries into the main window's set of windows.
void addOpeningCommands(ShellWindows& windows);

// What opening calls back in the main window: the census, the recent-files list, the menu
// refresh (which also sets the caption) and the ranking options.
OpenHooks mainWindowOpenHooks(MDIForm1& window);

} // namespace kta
