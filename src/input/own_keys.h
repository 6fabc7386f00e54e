#pragma once
// A window acts only on the keys typed on it: the release of a key reaches a widget only when the
// key's press went to a widget of the same window, since that window last lost the activation.
// The release of a key whose press went elsewhere (the access key or the Escape that closed a
// dialog, a key pressed in another program and let go once the window is back) is dropped: the
// window under a closing dialog, which acts on releases (the public display shows the picture of
// a letter when it is released), never acts on a key it did not see pressed.

namespace kta {

// Installs the rule on the application, once (installDialogKeys() does it with the other key
// rules, at the program's start and in every widget test suite).
void installOwnKeys();

} // namespace kta
