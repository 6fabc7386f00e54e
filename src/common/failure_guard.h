#pragma once
// One guard for work that must neither let a failure out nor hide it: a slot, a timer's tick,
// a step that is skipped when it fails. The failure is written to the error log under the
// work's event name and, where the user asked for the work, shown to them in their language
// through the prompter. Nothing is rethrown.

#include <QString>
#include <functional>

namespace kta {

enum class FailureReport {
    LogOnly,   // work the program started by itself (a timer, a refresh): the log alone
    TellUser,  // work the user asked for: the log and a message
};

// Runs the work; true when it ran to its end.
bool guarded(const QString& event, FailureReport report, const std::function<void()>& work,
             const QString& gymnastNumber = {});

// The same report from inside a catch block, for the exception being handled; a DbError gives
// its engine code and message, another std::exception its text.
void reportFailure(const QString& event, FailureReport report, const QString& gymnastNumber = {});

} // namespace kta
