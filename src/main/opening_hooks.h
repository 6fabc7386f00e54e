#pragma once
// The opening's entries in the main window: File > Open and the toolbar's open button, the
// recent-files entries, the competition data dialog and the own-club record.

namespace kta {

class MDIForm1;
struct OpenHooks;

// Installs the entries in shellHooks(); call before the main window is built.
void installOpeningHooks();

// What opening calls back in the main window: the census, the recent-files list, the menu
// refresh (which also sets the caption) and the ranking options.
OpenHooks mainWindowOpenHooks(MDIForm1& window);

} // namespace kta
