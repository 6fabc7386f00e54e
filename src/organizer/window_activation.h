#pragma once
// Bringing another program's main window to the front by its title (the companion programs
// of the organizer). Works where the program runs on an X11 display; elsewhere it says it
// cannot, so that the caller can tell the user.

#include <QString>
#include <QStringList>

namespace kta {

enum class ActivationResult {
    Activated,   // the window was brought to the front
    NoWindow,    // no top-level window has that title (nor one that begins with it)
    Unsupported, // this display does not let one program bring another one's window forward
};

// The window to take among titles: the first whose title equals the text, else the first
// whose title begins with it; -1 when none.
int matchWindowTitle(const QStringList& titles, const QString& title);

// The titles of the top-level windows of the display; empty where windows cannot be listed.
QStringList topLevelWindowTitles();
// Whether windows of other programs can be listed and activated on this display.
bool windowActivationSupported();
// A top-level window with exactly that title exists.
bool windowWithTitleExists(const QString& title);
ActivationResult activateWindowByTitle(const QString& title);

} // namespace kta
