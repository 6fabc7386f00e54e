#pragma once
// The program's application object. A failure that a window's handler lets out (a competition
// file that cannot be read in the middle of a command, a table another program took away) stops
// at the event that raised it: it is written to the error log and told to the user in their
// language, and the program goes on, every window as the failed step left it. Qt cannot carry a
// failure through its event loops: let out, it ended the program in front of the public, or left
// a modal window that no key or click could close any more.

#include <QApplication>

namespace kta {

class ProgramApplication : public QApplication {
public:
    ProgramApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    // A failure is being told: one that comes meanwhile (from an event the message's own loop
    // delivers) is written to the log only, so that the user gets one box at a time.
    bool telling_ = false;
};

} // namespace kta
