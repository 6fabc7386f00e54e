#pragma once
// Where the libraries meet. A library offers hooks that the libraries built after it fill;
// every hook is filled here, once, by wireProgram() when the program starts (main.cpp), before
// the main window is built. Who installs what:
// - common's prompter (common/prompter.h): the shell's message boxes (app/message_box_prompter.h);
// - the creation's services (app/create_competition.h, creationServices()): the ranking
//   engine's ranks, finalists and team results on a finals copy (creation_wiring.h);
// - the shell's hooks (app/shell_hooks.h, shellHooks()): the count of the selected gymnasts
//   through the ranking engine's selection (shell_wiring.h), the new-competition wizard, and
//   the opening's entries: File > Open, the recent files, the competition data and the own
//   club (opening_hooks.h); the result checks, the ranking options and the ranking windows
//   (rankviews_wiring.h); the organizer (organizer_wiring.h); File > General listings: the
//   master-lists window (masterlists_wiring.h); the translation of the print formats' texts that
//   the preferences' change of language runs (translation_wiring.h); File > Export: the export window (export_wiring.h);
//   the Queries menu: the query window (queries_wiring.h);
// - the display's layout editor (display/editor_port.h, layoutEditorOpener()): the display, built
//   before the editor, opens it on F12 and on the organizer's layout button
//   (displayeditor_wiring.h). The organizer itself comes after every library whose windows it
//   opens and calls them directly (organizer/organizer_windows.h): it needs no wiring here;
// - the print window (printing_wiring.h): the shell's File > Print, and the answer to the print request of common (common/print_request.h) through
//   which the master lists, the territorial federations and the ranking windows ask for it;
// - the print window's format edit buttons (printing/format_editing.h, formatEditor()): the
//   format editor's catalogue (formats_wiring.h);
// - the master lists' hooks (masterlists/masterlists_hooks.h, masterListsHooks()): the
//   inscription window (inscription_wiring.h), which in turn gets the shell's opening for its
//   choice of another competition (inscription/inscription_hooks.h).
// A library that comes later adds its windows and services to these hooks here, in a wiring
// header of its own beside these, never in the library it fills.

namespace kta {

void wireProgram();

} // namespace kta
