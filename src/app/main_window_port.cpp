#include "app/main_window_port.h"

namespace kta {

namespace {

MainWindowPort* theMainWindow = nullptr;

} // namespace

MainWindowPort::MainWindowPort() { theMainWindow = this; }

MainWindowPort::~MainWindowPort()
{
    if (theMainWindow == this)
        theMainWindow = nullptr;
}

MainWindowPort* MainWindowPort::current() { return theMainWindow; }

} // namespace kta
