/*
 * Finds the running account's login: the first environment variable that is not blank, else, on
 * Unix, the user database's entry for the effective user id. Other systems have the variables
 * only.
 */
#include "common/account.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>
#endif

namespace kta {

namespace {

// The system's name of the running account (the re-entrant lookup: no shared buffer).
QString systemAccount()
{
#ifdef Q_OS_UNIX
    const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 1024);
    for (int attempt = 0; attempt < 8; ++attempt) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        // The entry's strings did not fit. Doubling from the 1024-byte fallback, the eighth and
        // last attempt has 131072 bytes.
        if (error == ERANGE) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !found || !found->pw_name)
            return {};
        // pw_name points into buffer, so it is converted before the buffer goes.
        return QString::fromLocal8Bit(found->pw_name).trimmed();
    }
    return {};
#else
    return {};
#endif
}

} // namespace

QString accountLogin()
{
    for (const char* name : {"USER", "LOGNAME", "USERNAME"}) {
        const QString login = qEnvironmentVariable(name).trimmed();
        if (!login.isEmpty())
            return login;
    }
    return systemAccount();
}

} // namespace kta
