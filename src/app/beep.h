#pragma once
// The program's beep: the system's, counted, so that a test can hear that one was given.

namespace kta {

void beep();
// How many beeps were given since the program started.
int beepsGiven();

} // namespace kta
