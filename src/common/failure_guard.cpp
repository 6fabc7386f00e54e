/*
 * Runs work whose exceptions must not get out, and turns an exception into a log entry and, on
 * request, a message. guarded calls reportFailure from inside its handler, because the exception
 * is not passed along but fetched by throwing it again.
 */
#include "common/failure_guard.h"

#include "common/common_texts.h"
#include "common/database.h"
#include "common/errorlog.h"
#include "common/prompter.h"
#include "common/texts.h"

#include <QDateTime>
#include <exception>

namespace kta {

namespace {

struct Failure {
    int code = 0;
    QString message;
};

Failure currentFailure()
{
    try {
        // Throws the exception being handled once more to learn its type. With none being handled
        // this ends the program, so call it only from within a catch block.
        throw;
    } catch (const DbError& e) {
        return {e.engineCode(), e.message()};
    } catch (const std::exception& e) {
        return {0, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {0, {}};
    }
}

} // namespace

void reportFailure(const QString& event, FailureReport report, const QString& gymnastNumber)
{
    const Failure f = currentFailure();
    const QString detail = f.message.isEmpty() ? Texts::get(ctext::UnknownError) : f.message;
    // Logged before the message is shown, so the entry does not wait for the user.
    writeErrorLog(QDateTime::currentDateTime(), gymnastNumber, event + QLatin1Char(':'), f.code, detail);
    if (report == FailureReport::TellUser)
        Prompter::current().error(Texts::get(ctext::Control), Texts::join({Texts::get(ctext::OperationStopped), detail}));
}

bool guarded(const QString& event, FailureReport report, const std::function<void()>& work, const QString& gymnastNumber)
{
    try {
        work();
        return true;
    } catch (...) {
        reportFailure(event, report, gymnastNumber);
        return false;
    }
}

} // namespace kta
