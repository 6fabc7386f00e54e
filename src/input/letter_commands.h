#pragma once
// The keys of a window's letter commands (a list's "A" to add and "E" to delete, the order
// editor's "q" for the vault), one rule for every window: the letter typed alone, or with Shift
// (or Caps Lock) for its capital. The same key with Alt, Ctrl or Meta held gives no command,
// though the platform hands it over with its plain character ("e" for Alt+E): Alt with a letter
// belongs to the window's access keys, Ctrl and Meta with one to its shortcuts, and a key that
// none of them takes does nothing.

#include <QChar>

class QKeyEvent;

namespace kta {

// The character a key types for a window's command key (a letter, a digit, "+"): null when Alt,
// Ctrl or Meta is held, or when the key types no single character.
QChar commandCharacter(const QKeyEvent* key);

// The letter command of a key: the ASCII letter it types as above, in upper case; 0 for any
// other key.
char commandLetter(const QKeyEvent* key);

// A character key held with Meta, or with Ctrl and Alt together, types nothing into a box or a
// list of the program: a text box would put the character in as typed (past the box's own rule
// of what it takes) and a list would jump to an entry starting with it. The box does not claim
// the key ahead of the window's shortcuts either. Installs the rule on the application, once
// (installDialogKeys() does it with the other key rules).
void installNoTypingWithCommandKeys();

} // namespace kta
