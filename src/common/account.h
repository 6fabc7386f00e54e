#pragma once
// The name of the account the program runs under, as the computer's users list shows it.

#include <QString>

namespace kta {

// The login of the environment (USER, LOGNAME, USERNAME, in that order), or, when a session
// started without them, the name the system keeps for the running account. Trimmed; empty only
// when neither knows one.
QString accountLogin();

} // namespace kta
