#pragma once
// Where the libraries meet. The libraries are built in the order of src/CMakeLists.txt, with the
// two hub windows last: the organizer (organizer/organizer_windows.h) and the main window
// (shell/shell_windows.h) call the windows they open directly and need nothing here. What is
// left is a hook wherever a library must reach one built after it; each is filled here, once,
// by wireProgram() when the program starts (main.cpp), before the main window is built:
// - common's prompter (common/prompter.h): the message boxes (app/message_box_prompter.h);
//   common carries no widget.
// - the creation's services (app/create_competition.h, creationServices()): the ranking
//   engine's ranks, finalists and team results on a finals copy (creation_wiring.h); creating
//   files stays in app, before the ranking engine.
// - app's hooks (app/shell_hooks.h, shellHooks()): the ranking options window's reload after
//   the new-competition wizard has created a file (rankviews_wiring.h), and the translation of
//   the print formats' texts on the preferences' change of language (translation_wiring.h); the
//   wizard and the preferences stay in app, before the ranking windows and the translation.
// - the print request of common (common/print_request.h): the print window (printing_wiring.h)
//   answers the master lists, the territorial federations and the ranking windows, all built
//   before the printing.
// - the print window's format edit buttons (printing/format_editing.h, formatEditor()): the
//   format editor's catalogue (formats_wiring.h), built after the printing.
// - the display's layout editor (display/editor_port.h, layoutEditorOpener()): the display
//   opens it on F12 and on the organizer's layout button (displayeditor_wiring.h); the editor
//   lays out a display and is built after it.
// - the master lists' hooks (masterlists/masterlists_hooks.h, masterListsHooks()): the
//   inscription and the category tools (inscription_wiring.h), built after the master lists.
// - the inscription's hooks (inscription/inscription_hooks.h, inscriptionHooks()): the choice
//   of another competition through the main window's opening (inscription_wiring.h), built
//   last; the sub-teams and the gymnast card of the master lists are filled there too.

namespace kta {

void wireProgram();

} // namespace kta
